// The target list that commands share: chunks joined by "and", each parsed as a destination or
// not. It is the chunk node's own list, beside it; the language core keeps the other lists.
#include <memory>
#include <new>

#include "statements/chunks/chunk.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorFirstTarget = 391,
    kParseErrorLaterTarget = 398,
};

bool IsWord(RyTokenScanner &scanner, RyTokenClass token_class, const char *word)
{
    return token_class == kRyCharClassIdentifier && scanner.IsToken(word);
}

} // namespace

RyParseStatus RyStatement::ParseTargetList(RyTokenScanner &scanner, RyChunk *&x_first,
                                           bool destination)
{
    if (ElseFollows(scanner)) return kRyParseStatusNormal;
    RyChunk *last = x_first;
    while (last != nullptr && last->GetNext() != nullptr)
        last = last->GetNext();
    bool after_and = false;
    for (;;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return status;
        if (status != kRyParseStatusNormal)
            return after_and ? RyStatementFail(scanner, kParseErrorLaterTarget)
                             : kRyParseStatusNormal;
        (void)scanner.Backup();
        std::unique_ptr<RyChunk> chunk(new (std::nothrow) RyChunk(destination));
        if (chunk == nullptr || chunk->Parse(scanner, false) != kRyParseStatusNormal)
            return RyStatementFail(scanner, last == nullptr ? kParseErrorFirstTarget
                                                            : kParseErrorLaterTarget);
        if (last == nullptr)
            x_first = chunk.get();
        else
            last->SetNext(chunk.get());
        last = chunk.release();
        status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return status;
        if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
        if (IsWord(scanner, token_class, "else") || IsWord(scanner, token_class, "to"))
        {
            (void)scanner.Backup();
            return kRyParseStatusNormal;
        }
        if (!IsWord(scanner, token_class, "and"))
            return RyStatementFail(scanner, kParseErrorLaterTarget);
        after_and = true;
    }
}
