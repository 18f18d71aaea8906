// "import" and "export": images from files, screen snapshots and object snapshots, clips and
// widgets brought into a stack, and images, snapshots and widgets written to files or
// containers. Formats are the ids of the format words; 26 is raw pixels with a palette and 28
// a widget array.
#pragma once

#include "exec/interface/interface.h"
#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

// The source of a snapshot: a rectangle, of a window (with its display) or of an object, or
// the whole screen; and the size it is scaled to.
struct RySnapshotSource
{
    RyExpressionSlot rectangle;
    RyExpressionSlot window;
    RyExpressionSlot display;
    RyChunkSlot object;
    RyExpressionSlot size;
    bool with_effects = false;
    // ["from" SOURCE] ["at" "size" EXPRESSION]; an object followed by "with metadata" leaves
    // both words for the export when metadata is set.
    RyParseStatus Parse(RyTokenScanner &scanner, bool metadata_may_follow);
};

class RyImportStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    [[nodiscard]] bool ResolveContainer(RyExecContext &context, RyObject *&r_container);
    void ExecSnapshot(RyExecContext &context);
    void ExecFile(RyExecContext &context);

    uint32_t m_format = 0;
    // The path, or the widget's array.
    RyExpressionSlot m_source;
    RyExpressionSlot m_mask;
    RyChunkSlot m_container;
    RySnapshotSource m_snapshot;
};

class RyExportStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    // The format the export writes.
    uint32_t GetFormat() const { return m_format; }

  private:
    RyParseStatus ParseTarget(RyTokenScanner &scanner);
    RyParseStatus ParseFormat(RyTokenScanner &scanner);
    void ExecToArray(RyExecContext &context);
    void ExecSnapshot(RyExecContext &context, const RyExportEncoding &encoding, RyStringRef path,
                      RyStringRef mask, RyDataRef &r_data);

    uint32_t m_format = 0;
    // The format word that began the statement, 0 for an object.
    uint32_t m_source_format = 0;
    // 0 none, 1 standard, 2 optimized, 3 the colours given.
    uint32_t m_palette_kind = 0;
    RySnapshotSource m_snapshot;
    RyExpressionSlot m_file;
    RyExpressionSlot m_mask;
    RyExpressionSlot m_palette;
    RyExpressionSlot m_color_count;
    RyExpressionSlot m_metadata;
    RyChunkSlot m_object;
    RyChunkSlot m_destination;
};
