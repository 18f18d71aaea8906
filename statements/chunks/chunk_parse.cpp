// Parsing a chunk: words are read inner to outer (char 1 of word 2 of line 3 of x) and each
// goes into its level slot; "of", "on" and "in" open the chunk to what follows, an object level
// closes it again, and the source (me, the target, a function, a variable, any factor) ends it.
// Whatever the chunk cannot use is left to the caller's parse.
#include <cstdio>
#include <new>

#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/explicit_variables.h"
#include "script/variable_ref.h"
#include "statements/chunks/chunk.h"

namespace
{

constexpr uint16_t kParseErrorBadChunkWord = 34;
constexpr uint16_t kParseErrorLiteralDestination = 35;
constexpr uint16_t kParseErrorBadSource = 36;
constexpr uint16_t kParseErrorLevelOrder = 37;
constexpr uint16_t kParseErrorPreposition = 38;
constexpr uint16_t kParseErrorToAfterOrdinal = 39;
constexpr uint16_t kParseErrorMissingWord = 41;
constexpr uint16_t kParseErrorBadEnd = 42;
constexpr uint16_t kParseErrorBadLevel = 43;
constexpr uint16_t kParseErrorNotAVariable = 44;
constexpr uint16_t kParseErrorBadOwnerChunk = 290;
constexpr uint16_t kParseErrorOwnerWithoutOf = 297;

// Function ids (keyword table 8, type 15) that name where a chunk starts.
enum : uint16_t
{
    kFunctionClickStack = 33,
    kFunctionMe = 124,
    kFunctionMenuObject = 126,
    kFunctionMouseStack = 142,
    kFunctionOwner = 159,
    kFunctionSelectedObject = 200,
    kFunctionTarget = 220,
    kFunctionTemplateButton = 222,
    kFunctionTemplateStack = 233,
    kFunctionTopStack = 242,
};

// The object and chunk functions a chunk can start from.
bool IsSourceFunction(uint16_t id)
{
    // None of these ids has a kind in ObjectFunctionKind and none is kFunctionOwner, so Function
    // can test the three groups in turn without one hiding another. An id added here must keep to
    // that.
    static constexpr uint16_t kIds[] = {27, 28,  29,  31,  34,  57,  58,  61,  73,  79,  80, 81,
                                        83, 134, 135, 138, 140, 143, 194, 195, 196, 197, 199};
    for (uint16_t source : kIds)
        if (source == id) return true;
    return false;
}

// The start kind of a function that names one object outright; 0 for any other function.
uint32_t ObjectFunctionKind(uint16_t id)
{
    // The template functions have consecutive ids, and their start kinds must be consecutive in
    // the same order. Id 222 gives kRyChunkSourceTemplateButton itself, id 225 gives that kind
    // plus 3, and id 233, the last, gives plus 11.
    if (id >= kFunctionTemplateButton && id <= kFunctionTemplateStack)
        return kRyChunkSourceTemplateButton + (id - kFunctionTemplateButton);
    switch (id)
    {
    case kFunctionClickStack:
        return kRyChunkSourceClickStack;
    case kFunctionMe:
        return kRyChunkSourceMe;
    case kFunctionMenuObject:
        return kRyChunkSourceMenuObject;
    case kFunctionMouseStack:
        return kRyChunkSourceMouseStack;
    case kFunctionSelectedObject:
        return kRyChunkSourceSelectedObject;
    case kFunctionTarget:
        return kRyChunkSourceTarget;
    case kFunctionTopStack:
        return kRyChunkSourceTopStack;
    default:
        return 0;
    }
}

// Only these types may follow themselves in a chunk, as in "group 1 of group 2". Level rejects any
// other type that is repeated directly.
bool TakesSeveralLevels(uint32_t type)
{
    return type == kRyChunkStack || type == kRyChunkGroup || type == kRyChunkControl ||
           type == kRyChunkElement;
}

} // namespace

class RyChunkParser
{
  public:
    RyChunkParser(RyChunk &chunk, RyTokenScanner &scanner, bool the_form)
        : m_chunk(chunk), m_scanner(scanner), m_the(the_form)
    {
    }

    // Reads one token at a time and lets Step decide whether to go on. A scanner error is passed
    // on as it is, while running out of tokens is judged here: an open chunk still lacks its
    // source, and a closed one is complete.
    RyParseStatus Run()
    {
        m_chunk.InitPosition(m_scanner);
        RyTokenClass token_class;
        RyParseStatus status = m_scanner.Next(token_class);
        if (status == kRyParseStatusError) return status;
        if (status != kRyParseStatusNormal) return Fail(kParseErrorMissingWord);
        for (;;)
        {
            // Step works on the token just read. When it answers kDone the scanner already stands
            // where the caller should continue.
            Outcome outcome = Step(token_class);
            if (outcome == Outcome::kDone) return kRyParseStatusNormal;
            if (outcome == Outcome::kFailed) return kRyParseStatusError;
            status = m_scanner.Next(token_class);
            if (status == kRyParseStatusError) return status;
            if (status != kRyParseStatusNormal)
                return m_open ? Fail(kParseErrorMissingWord) : kRyParseStatusNormal;
        }
    }

  private:
    enum class Outcome
    {
        kReadOn,
        kDone,
        kFailed,
    };

    RyParseStatus Fail(uint16_t code)
    {
        RyParseErrors->AddFromScanner(code, m_scanner);
        return kRyParseStatusError;
    }

    Outcome FailStep(uint16_t code)
    {
        Fail(code);
        return Outcome::kFailed;
    }

    // The token belongs to the caller: the chunk ends before it, complete unless still open.
    Outcome PutBack()
    {
        m_scanner.Backup();
        if (m_open) return FailStep(kParseErrorMissingWord);
        return Outcome::kDone;
    }

    // Looks up the current token as a factor word and picks a handler by the word's type. Words
    // outside the table go to Word and everything else outside it goes to Token. Most handlers
    // depend on m_open, which tells whether the chunk still needs something to refer to.
    Outcome Step(RyTokenClass token_class)
    {
        const RyKeywordRow *row;
        if (m_scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal)
            return token_class == kRyCharClassIdentifier ? Word() : Token();
        switch (row->type)
        {
        case kRyKeywordTypeThe:
            // Once text levels have been read, a "the" with no object level starts the source
            // itself. It is given back so that the factor is parsed whole, "the" included. In any
            // other place it is only remembered for BackToWord and Owner.
            if (!m_chunk.m_destination && m_chunk.HasTextLevels() && m_chunk.HasNoObjectLevels())
            {
                m_scanner.Backup();
                return Source(kRyChunkSourceLevels);
            }
            m_the = true;
            return Outcome::kReadOn;
        case kRyKeywordTypeChunk:
            return ChunkWord(row->id);
        case kRyKeywordTypeFunction:
            return Function(row->id);
        case kRyKeywordTypeProperty:
            return Word();
        case kRyKeywordTypePreposition:
            if (m_open) return FailStep(kParseErrorPreposition);
            return PutBack();
        case kRyKeywordTypeOf:
            // This is the one place that opens a closed chunk again. After "card 1" the chunk is
            // complete, and an "of" makes it ask for the owner.
            m_open = true;
            return Outcome::kReadOn;
        case kRyKeywordTypeIn:
            // Passed over while the chunk is open, but a closed chunk ends before it. Unlike "of",
            // this word does not open the chunk again.
            if (m_open) return Outcome::kReadOn;
            return PutBack();
        case kRyKeywordTypeTo:
            return To();
        case kRyKeywordTypePluralChunk:
            if (row->id != kRyChunkMarked) return FailStep(kParseErrorMissingWord);
            m_chunk.m_flags |= RyChunk::kFlagMarked;
            return Outcome::kReadOn;
        default:
            return Token();
        }
    }

    // The next token, when it is a factor word of the given type; otherwise nothing is read.
    const RyKeywordRow *TakeNextWordOfType(RyKeywordType type)
    {
        RyTokenClass token_class;
        if (m_scanner.Next(token_class) != kRyParseStatusNormal) return nullptr;
        const RyKeywordRow *row;
        if (token_class == kRyCharClassIdentifier &&
            m_scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal &&
            row->type == type)
            return row;
        m_scanner.Backup();
        return nullptr;
    }

    Outcome ChunkWord(uint16_t id)
    {
        // "this me" is a source of its own and ends the chunk at once. Any other word after "this"
        // is given back, and "this" is then treated like the other chunk words below.
        if (id == kRyChunkThis)
        {
            RyTokenClass token_class;
            if (m_scanner.Next(token_class) == kRyParseStatusNormal)
            {
                if (m_scanner.IsToken("me"))
                {
                    m_chunk.m_source_kind = kRyChunkSourceThisMe;
                    m_chunk.m_object = m_scanner.GetObject();
                    return Outcome::kDone;
                }
                m_scanner.Backup();
            }
        }
        if (id < kRyChunkKindOrdinal)
        {
            if (id < 8) return FailStep(kParseErrorBadChunkWord);
            // An ordinal comes before the level it belongs to, as in "first card". It is kept here
            // until Level takes it as the kind of the next level.
            m_ordinal = id;
            return Outcome::kReadOn;
        }
        if (id == kRyChunkKindId || id == kRyChunkKindExpression)
            return FailStep(kParseErrorBadChunkWord);
        return Level(id);
    }

    // Builds one level from a chunk word: settles its type, checks its order against the level
    // before, reads which one is meant, and puts it into its slot.
    Outcome Level(uint32_t type)
    {
        uint32_t owner_type = 0;
        if (type == kRyChunkBackground || type == kRyChunkCard)
        {
            // A card or background word may only say who owns a control. In "card field 2" the
            // level becomes a field with the card as its owner type, and the order check below
            // then sees the field. Another chunk word after it is not part of this level, so the
            // scanner returns to the mark.
            RyTokenScanner::Mark before = m_scanner.GetMark();
            const RyKeywordRow *row = TakeNextWordOfType(kRyKeywordTypeChunk);
            if (row != nullptr && row->id >= kRyChunkControl && row->id <= kRyChunkField)
            {
                owner_type = type;
                type = row->id;
            }
            else if (row != nullptr)
                m_scanner.ReturnTo(before);
        }
        // Types must go down as the chunk is read from inner to outer, so "char 1 of word 2"
        // passes and "word 2 of char 1" fails. m_previous is 0 before the first level, which may
        // have any type.
        if (m_previous != 0 &&
            (type > m_previous || (type == m_previous && !TakesSeveralLevels(type))))
            return FailStep(kParseErrorLevelOrder);

        RyChunkLevel *level = new (std::nothrow) RyChunkLevel;
        if (level == nullptr) return FailStep(kParseErrorBadLevel);
        level->type = type;
        level->owner_type = owner_type;
        if (m_ordinal != 0)
        {
            // An ordinal already says which one is meant, so no expression is read. It is reset so
            // that it does not carry over to the next level.
            level->kind = m_ordinal;
            m_ordinal = 0;
        }
        else
        {
            // A property word after the chunk word selects the id kind and is used up by the test.
            // Otherwise nothing has been read, and the expression that follows is the number or
            // name.
            level->kind = TakeNextWordOfType(kRyKeywordTypeProperty) != nullptr
                              ? kRyChunkKindId
                              : kRyChunkKindExpression;
            // Levels below kRyChunkLine pass true, as Source does, and take a single factor. Text
            // levels take a whole expression, so the position may be a sum.
            if (m_scanner.ParseExpression(type < kRyChunkLine, false, level->start) !=
                kRyParseStatusNormal)
            {
                delete level;
                return FailStep(kParseErrorBadLevel);
            }
        }
        // Place may have deleted the level and answered null, so the lines below use the local
        // type and not the level's own field.
        m_last = Place(level);
        // An object level can stand alone, so it closes the chunk. A text level leaves m_open as
        // it was, because a piece of text is nothing without its source.
        if (type < kRyChunkLine) m_open = false;
        m_previous = type;
        // The "the" belonged to words before this level. If it stayed set, BackToWord would later
        // step back one token too many.
        m_the = false;
        return Outcome::kReadOn;
    }

    // Puts the level into its slot; answers it, or null when no slot takes its type.
    RyChunkLevel *Place(RyChunkLevel *level)
    {
        RyChunkLevel **slot = nullptr;
        bool list = false;
        switch (level->type)
        {
        case kRyChunkUrl:
        case kRyChunkUrlHeader:
            slot = &m_chunk.m_url;
            break;
        case kRyChunkStack:
            slot = &m_chunk.m_stack;
            list = true;
            break;
        case kRyChunkBackground:
            slot = &m_chunk.m_background;
            break;
        case kRyChunkCard:
            slot = &m_chunk.m_card;
            break;
        case kRyChunkGroup:
            slot = &m_chunk.m_group;
            list = true;
            break;
        case kRyChunkAudioClip:
        case kRyChunkVideoClip:
            slot = &m_chunk.m_control;
            break;
        case kRyChunkElement:
            slot = &m_chunk.m_element;
            list = true;
            break;
        default:
            if (level->type >= kRyChunkControl && level->type <= kRyChunkField)
            {
                slot = &m_chunk.m_control;
                list = true;
            }
            else if (level->type >= kRyChunkLine && level->type <= kRyChunkByte)
                slot = &m_chunk.m_text[level->type - kRyChunkLine];
            break;
        }
        if (slot == nullptr)
        {
            fprintf(stderr, "RyChunk: ERROR bad chunk type %d\n", int(level->type));
            // The level has no owner yet, so it is deleted here. Answering null keeps m_last from
            // pointing at it.
            delete level;
            return nullptr;
        }
        // List slots grow at the front. For "group 1 of group 2" the slot first holds group 1,
        // then group 2 with group 1 as its next, so the outermost level read comes first. A single
        // slot drops what it held before.
        if (list)
            level->next = *slot;
        else
            delete *slot;
        *slot = level;
        return level;
    }

    Outcome To()
    {
        // Only a text level can have a range. After an object level, or before any level, the word
        // belongs to the caller, as in a command with its own "to".
        if (m_last == nullptr || m_last->type < kRyChunkLine) return PutBack();
        // Only a level given by an expression may become a range. Since the next line changes the
        // kind, a second "to" after "char 1 to 3" fails here as well, not only one after an
        // ordinal.
        if (m_last->kind != kRyChunkKindExpression) return FailStep(kParseErrorToAfterOrdinal);
        m_last->kind = kRyChunkKindRange;
        if (m_scanner.ParseExpression(false, false, m_last->end) != kRyParseStatusNormal)
            return FailStep(kParseErrorBadEnd);
        return Outcome::kReadOn;
    }

    // Sorts a function word by what it can start: a source function, a function that names one
    // object, the owner of another chunk, or any other function, which is read as an expression.
    Outcome Function(uint16_t id)
    {
        m_chunk.m_function = id;
        if (IsSourceFunction(id))
        {
            // Without text levels, or for a destination, the function itself is the source. With
            // text levels, as in "word 1 of" such a function, the word is given back and the whole
            // factor becomes the source expression.
            if (m_chunk.m_destination || !m_chunk.HasTextLevels())
            {
                m_chunk.m_source_kind = kRyChunkSourceFunction;
                return EmptyParentheses();
            }
            BackToWord();
            return Source(kRyChunkSourceLevels);
        }
        if (uint32_t kind = ObjectFunctionKind(id); kind != 0)
        {
            m_chunk.m_source_kind = kind;
            // "me" stands for the object whose script is being parsed, so that object is recorded
            // now. The other kinds carry no object from here.
            if (kind == kRyChunkSourceMe) m_chunk.m_object = m_scanner.GetObject();
            return EmptyParentheses();
        }
        if (id == kFunctionOwner) return Owner();
        // With an object level already read, an ordinary function cannot be the source. It ends a
        // closed chunk and is an error in an open one.
        if (!m_chunk.HasNoObjectLevels()) return PutBack();
        if (m_chunk.m_destination)
        {
            // Nothing here names a container; the caller reports what it expected.
            m_scanner.Backup();
            return Outcome::kFailed;
        }
        BackToWord();
        return Source(kRyChunkSourceExpression);
    }

    // An optional "()" after an object function.
    Outcome EmptyParentheses()
    {
        RyTokenClass token_class;
        if (m_scanner.Next(token_class) != kRyParseStatusNormal) return Outcome::kDone;
        if (token_class != kRyCharClassOpenParenthesis)
        {
            m_scanner.Backup();
            return Outcome::kDone;
        }
        // Only an empty pair is accepted. Once the parenthesis is open, anything but the closing
        // one is an error, since these functions take no arguments here.
        if (m_scanner.Next(token_class) != kRyParseStatusNormal ||
            token_class != kRyCharClassCloseParenthesis)
            return FailStep(kParseErrorBadSource);
        return Outcome::kDone;
    }

    Outcome Owner()
    {
        m_chunk.m_source_kind = kRyChunkSourceOwner;
        // The "of" may be left out only when a "the" came before. Either way a complete chunk must
        // follow.
        if (TakeNextWordOfType(kRyKeywordTypeOf) == nullptr && !m_the)
            return FailStep(kParseErrorOwnerWithoutOf);
        RyChunk *nested = new (std::nothrow) RyChunk(false);
        if (nested == nullptr) return FailStep(kParseErrorBadOwnerChunk);
        // Stored before it is parsed, so the nested chunk is reachable from its parent even when
        // its parse fails. The nested parse uses the same scanner, and in "the owner of card 1" it
        // reads "card 1" and ends both chunks.
        m_chunk.m_source = nested;
        if (nested->Parse(m_scanner, false) != kRyParseStatusNormal)
            return FailStep(kParseErrorBadOwnerChunk);
        return Outcome::kDone;
    }

    // A word of no table, or a property word, while the chunk is open: the container of a
    // destination, else the start of a source factor.
    Outcome Word()
    {
        if (!m_open) return PutBack();
        // Only a destination without object levels is looked up as a variable. For anything else
        // the word starts a factor, and the expression parser decides what it means.
        if (!m_chunk.m_destination || !m_chunk.HasNoObjectLevels())
        {
            BackToWord();
            return Source(kRyChunkSourceExpression);
        }
        RyNameRef name = m_scanner.GetTokenName();
        RyVariableRef *reference = nullptr;
        if (!m_scanner.FindVariable(name, reference))
        {
            // An unknown name becomes a new variable only when variables need not be declared and
            // the name is not a constant. The constant test runs only after the first one has
            // passed.
            if (RyExplicitVariables || IsConstant() ||
                !m_scanner.FindOrCreateLiteralVariable(name, reference))
                return FailStep(kParseErrorNotAVariable);
        }
        // The reference is stored before its array indexes are parsed, so the chunk already holds
        // it if they fail.
        m_chunk.m_variable = reference;
        m_chunk.m_source_kind = kRyChunkSourceVariable;
        if (reference->ParseArrayIndexes(m_scanner) != kRyParseStatusNormal)
            return Outcome::kFailed;
        return Outcome::kDone;
    }

    bool IsConstant()
    {
        RyExpression *literal = nullptr;
        RyParseStatus status = m_scanner.LookupConstant(literal);
        // Only the answer matters here, so the literal that the lookup made is dropped. Deleting
        // null is harmless when there was no match.
        delete literal;
        // A constant whose value could not be made is still a constant.
        if (status == kRyParseStatusError) RyErrorReset();
        return status != kRyParseStatusNoMatch;
    }

    // A literal, a number or an operator.
    Outcome Token()
    {
        if (!m_open) return PutBack();
        // An object level must be followed by another object and not by a value, so "card 1 of 5"
        // is an error. After text levels alone, as in "char 1 of 5", the literal is the source,
        // unless the chunk is a destination, which cannot be written into a literal.
        if (!m_chunk.HasNoObjectLevels()) return FailStep(kParseErrorMissingWord);
        if (m_chunk.m_destination) return FailStep(kParseErrorLiteralDestination);
        m_scanner.Backup();
        return Source(kRyChunkSourceExpression);
    }

    // Steps back so that the current word, with a "the" before it, is read again.
    void BackToWord()
    {
        m_scanner.Backup();
        // Stepping back over "the" as well lets the expression parser see the full form. This
        // holds too when the caller had read the "the" and passed the_form as true.
        if (m_the) m_scanner.Backup();
    }

    // One factor from the next token as the source expression; the chunk ends after it.
    Outcome Source(uint32_t kind)
    {
        m_chunk.m_source_kind = kind;
        if (m_scanner.ParseExpression(true, false, m_chunk.m_source) != kRyParseStatusNormal)
            return FailStep(kParseErrorBadSource);
        return Outcome::kDone;
    }

    RyChunk &m_chunk;
    RyTokenScanner &m_scanner;
    // Whether a "the" was read and not yet followed by a level. It starts with the caller's
    // the_form.
    bool m_the;
    // Whether something must still follow. It starts true, so a chunk that ends before any object
    // or source is an error.
    bool m_open = true;
    uint32_t m_previous = 0;
    uint32_t m_ordinal = 0;
    RyChunkLevel *m_last = nullptr;
};

// All the parsing state lives in a parser made for this one call, so the chunk keeps only the
// result. The nested chunk of an owner gets a parser of its own in the same way.
RyParseStatus RyChunk::Parse(RyTokenScanner &scanner, bool the_form)
{
    return RyChunkParser(*this, scanner, the_form).Run();
}
