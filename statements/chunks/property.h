// The property node: "the" and a property name with an optional "of" part, in all its forms:
// engine-wide properties, properties of objects and chunks, custom properties, a property
// whose name a variable holds, the adjective forms that read dates, times and names ("the
// long date"), the folder forms ("the temporary folder") and "the number of". The expression
// parser makes it for property words and parses it with its errors unrecorded, so that it can
// read the words another way; the set statement parses it with its errors recorded.
#pragma once

#include "objects/properties/property_site.h"
#include "script/node_parts.h"
#include "script/property_names.h"
#include "script/variable_ref.h"
#include "statements/chunks/chunk.h"

class RyProperty : public RyExpression
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    // Stores the value: into the variable the node stands for, else into the property.
    void Set(RyExecContext &context, RyExecValue &x_value);
    // The same for a value the caller keeps holding: a property of an object takes it as it
    // stands, every other form a reference of its own.
    void SetConstant(RyExecContext &context, const RyExecValue &value);

    uint32_t GetWhich() const { return m_which; }
    bool IsEffective() const { return m_effective; }
    uint16_t GetFunction() const { return m_function; }
    uint16_t GetPluralType() const { return m_plural; }
    bool HasTarget() const { return m_target != nullptr; }
    // 361 custom property, 362 a property named by a variable, 403 "marked", 662 "url".
    static constexpr uint32_t kCustom = kRyPropertyCustom;
    static constexpr uint32_t kNamedByVariable = 362;

    // The id, custom name and key of the property read or set on the target: the node's own,
    // or, for a property a variable names, the property word (or custom name) and the key of
    // its text "name[key]".
    bool GetPropertyName(RyExecContext &context, uint32_t &r_which, RyOwned<RyName> &r_name,
                         RyOwned<RyName> &r_key);

  private:
    // The date, time, clock, name list, file and folder readings of the adjective forms.
    void EvalAdjectiveForm(RyExecContext &context, RyExecValue &r_value);
    // The target's read (456) or write (449) failed: recorded at the node's own position.
    void NotAccessed(RyExecContext &context, uint16_t code);
    RyParseStatus ParseFolder(RyTokenScanner &scanner);
    RyParseStatus ParseAdjective(RyTokenScanner &scanner);
    RyParseStatus ParseByKind(RyTokenScanner &scanner, bool the_form);
    RyParseStatus ParseObjectPart(RyTokenScanner &scanner, bool the_form);
    RyParseStatus ParseNumberOf(RyTokenScanner &scanner, bool &r_done);
    RyParseStatus ParseKey(RyTokenScanner &scanner, uint16_t bad_code, uint16_t close_code);
    // The global row for this node, its key evaluated to a name (422); false when it fails.
    bool FindGlobalRow(RyExecContext &context, const RyPropertyInfo *&r_row,
                       RyOwned<RyName> &r_key);
    // The place that keeps the row and constant of a built-in property read or written on
    // objects without a key; null for the other forms, or when it could not be made.
    RyPropertySite *GetSite();

    uint32_t m_which = 0;
    bool m_effective = false;
    // For the adjective forms the factor-table id of the function read; 0 otherwise.
    uint16_t m_function = 0;
    // For "the number of": the plural word's id and "card" or "background" before it.
    uint16_t m_plural = 0;
    uint16_t m_qualifier = 0;
    RyChunkSlot m_target;
    std::unique_ptr<RyVariableRef> m_variable;
    RyOwned<RyName> m_custom_name;
    RyExpressionSlot m_key;
    std::unique_ptr<RyPropertySite> m_site;
};
