// Parsing and running "encrypt" and "decrypt". Every operand but the data is reported with the
// one code for bad cipher operands; a key size that does not fit in 16 bits is one of them, so
// the statement never ends quietly without calling its routine.
#include "statements/commands/cipher_statement.h"

#include "exec/security/security.h"
#include "script/diagnostic_list.h"
#include "script/keyword_tables.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorUsing = 460,
    kParseErrorWith = 461,
    kParseErrorBitWord = 462,
    kParseErrorSource = 463,
    kParseErrorCipher = 464,
    kParseErrorKey = 465,
    kParseErrorSalt = 466,
    kParseErrorIv = 467,
    kParseErrorBits = 468,
    kParseErrorForm = 469,
    kExecErrorOperand = 368,
    // The data's own code serves the password and key forms; the RSA form reports its data with
    // kExecErrorOperand.
    kExecErrorData = 471,
};

// The ids of the cipher words.
enum : uint32_t
{
    // These must equal the ids in the rows of kRyKeywordTableEncryption, because NextCipherWord
    // hands back the row's id and the parsers compare it with these names.
    kWordIv = 1,
    kWordKey = 2,
    kWordPassword = 3,
    kWordSalt = 4,
    kWordUsing = 5,
    kWordRsa = 9,
    kWordPublic = 10,
    kWordPrivate = 11,
    kWordPassphrase = 12,
};

constexpr uint32_t kMaxKeyBits = 65535;

// The id of the next word when it is a cipher word, else -1 with the token given back; -2
// when no token follows.
int32_t NextCipherWord(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return -2;
    const RyKeywordRow *row = nullptr;
    if (token_class == kRyCharClassIdentifier &&
        scanner.LookupKeyword(kRyKeywordTableEncryption, row) == kRyParseStatusNormal)
        return int32_t(row->id);
    (void)scanner.Backup();
    return -1;
}

bool SkipWord(RyTokenScanner &scanner, const char *word)
{
    RyTokenClass token_class;
    // A failing scanner counts as the word being absent, just like the end of the tokens, so
    // callers that need the word must report the false themselves.
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    if (token_class == kRyCharClassIdentifier && scanner.IsToken(word)) return true;
    (void)scanner.Backup();
    return false;
}

// With factor set the parser stops after one operand. The key, salt, iv and passphrase are read
// that way, so that in "key k and iv v" the "and" is left for SkipWord rather than taken as an
// operator; the source, cipher and size may be whole expressions.
RyParseStatus ParseInto(RyTokenScanner &scanner, bool factor, uint16_t code,
                        RyExpressionSlot &r_slot)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(factor, true, expression);
    r_slot.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

// An optional operand evaluated as text; none stays null.
bool EvalOptionalString(RyExecContext &context, RyExpression *expression, RyStringRef &r_text)
{
    r_text = nullptr;
    return expression == nullptr || context.EvalExprAsString(expression, kExecErrorOperand, r_text);
}

} // namespace

RyParseStatus RyEncryptStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseInto(scanner, false, kParseErrorSource, m_source) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (NextCipherWord(scanner) != kWordUsing) return RyStatementFail(scanner, kParseErrorUsing);
    // The bare word is looked for before any expression, so rsa without quotes selects the public
    // and private key form and is not evaluated as a cipher name.
    if (SkipWord(scanner, "rsa")) return ParseRsa(scanner);
    return ParseCipher(scanner);
}

RyParseStatus RyEncryptStatement::ParseRsa(RyTokenScanner &scanner)
{
    m_rsa = true;
    if (!SkipWord(scanner, "with")) return RyStatementFail(scanner, kParseErrorWith);
    int32_t which = NextCipherWord(scanner);
    if (which != kWordPublic && which != kWordPrivate)
        return RyStatementFail(scanner, kParseErrorForm);
    m_public_key = which == kWordPublic;
    if (NextCipherWord(scanner) != kWordKey) return RyStatementFail(scanner, kParseErrorForm);
    if (ParseInto(scanner, true, kParseErrorKey, m_key) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!SkipWord(scanner, "and")) return kRyParseStatusNormal;
    if (NextCipherWord(scanner) != kWordPassphrase)
        return RyStatementFail(scanner, kParseErrorForm);
    return ParseInto(scanner, true, kParseErrorKey, m_passphrase);
}

// For "encrypt d using c with password p and salt s and iv v" and a size of 256, m_password
// becomes true and m_key, m_salt, m_iv and m_bits receive p, s, v and 256; ExecCipher then calls
// ExecEncryptWithPassword.
RyParseStatus RyEncryptStatement::ParseCipher(RyTokenScanner &scanner)
{
    if (ParseInto(scanner, false, kParseErrorCipher, m_cipher) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!SkipWord(scanner, "with")) return RyStatementFail(scanner, kParseErrorWith);
    int32_t word = NextCipherWord(scanner);
    // Password is the default: in "with k" the word is no cipher word and k itself becomes the
    // password; only "key" chooses the raw key form.
    m_password = word != kWordKey;
    // For -1 the token has already been given back and for -2 there was none, so a Backup is due
    // only for a cipher word that was read and does not belong here; it then starts the key
    // expression.
    if (word >= 0 && word != kWordKey && word != kWordPassword) (void)scanner.Backup();
    if (ParseInto(scanner, true, kParseErrorKey, m_key) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (SkipWord(scanner, "and"))
    {
        word = NextCipherWord(scanner);
        if (word == kWordSalt)
        {
            // The key routines called by ExecCipher take no salt, so a salt after "key" is refused
            // here rather than dropped later.
            if (!m_password) return RyStatementFail(scanner, kParseErrorForm);
            if (ParseInto(scanner, true, kParseErrorSalt, m_salt) != kRyParseStatusNormal)
                return kRyParseStatusError;
            if (SkipWord(scanner, "and"))
            {
                // The order is fixed: the iv may follow the salt, not precede it, and an "and"
                // after the salt must lead to an iv.
                if (NextCipherWord(scanner) != kWordIv)
                    return RyStatementFail(scanner, kParseErrorForm);
                if (ParseInto(scanner, true, kParseErrorIv, m_iv) != kRyParseStatusNormal)
                    return kRyParseStatusError;
            }
        }
        else if (word == kWordIv)
        {
            if (ParseInto(scanner, true, kParseErrorIv, m_iv) != kRyParseStatusNormal)
                return kRyParseStatusError;
        }
        else
            return RyStatementFail(scanner, kParseErrorForm);
    }
    if (!SkipWord(scanner, "at")) return kRyParseStatusNormal;
    if (ParseInto(scanner, false, kParseErrorBits, m_bits) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (NextCipherWord(scanner) < 0) return RyStatementFail(scanner, kParseErrorBitWord);
    return kRyParseStatusNormal;
}

void RyEncryptStatement::Exec(RyExecContext &context)
{
    context.SetTheResultToEmpty();
    if (m_rsa)
        ExecRsa(context);
    else
        ExecCipher(context);
}

void RyEncryptStatement::ExecRsa(RyExecContext &context)
{
    RyOwned<RyString> key, passphrase, data;
    if (!context.EvalExprAsString(m_key.get(), kExecErrorOperand, key.out())) return;
    if (!EvalOptionalString(context, m_passphrase.get(), passphrase.out())) return;
    // A missing passphrase reaches the RSA routines as the shared empty string, whereas ExecCipher
    // passes a missing salt or iv on as null.
    if (passphrase == nullptr) passphrase.reset(RyValueRetain(kRyEmptyString));
    if (!context.EvalExprAsString(m_source.get(), kExecErrorOperand, data.out())) return;
    if (decrypt)
        RyExecSecurity::ExecRsaDecrypt(context, data, m_public_key, key, passphrase);
    else
        RyExecSecurity::ExecRsaEncrypt(context, data, m_public_key, key, passphrase);
}

// Operands are evaluated in the order cipher, key, size, salt, iv, data, and the first failure
// ends the command, so a size out of range is thrown before the later expressions run.
void RyEncryptStatement::ExecCipher(RyExecContext &context)
{
    RyOwned<RyName> cipher;
    RyOwned<RyString> key, salt, iv, data;
    uint32_t bits = 0;
    if (!context.EvalExprAsName(m_cipher.get(), kExecErrorOperand, cipher.out()) ||
        !context.EvalExprAsString(m_key.get(), kExecErrorOperand, key.out()))
        return;
    if (m_bits != nullptr && !context.EvalExprAsUInt(m_bits.get(), kExecErrorOperand, bits)) return;
    // A key size the service cannot take is a bad operand, not a quiet success.
    if (bits > kMaxKeyBits)
    {
        context.Throw(kExecErrorOperand);
        return;
    }
    if (!EvalOptionalString(context, m_salt.get(), salt.out()) ||
        !EvalOptionalString(context, m_iv.get(), iv.out()) ||
        !context.EvalExprAsString(m_source.get(), kExecErrorData, data.out()))
        return;
    // The check above makes this cast lossless; without it 65536 would become 0, the same value
    // that stands for no "at" clause.
    auto key_bits = uint16_t(bits);
    if (m_password)
    {
        if (decrypt)
            RyExecSecurity::ExecDecryptWithPassword(context, data, cipher, key, salt, iv, key_bits);
        else
            RyExecSecurity::ExecEncryptWithPassword(context, data, cipher, key, salt, iv, key_bits);
        return;
    }
    if (decrypt)
        RyExecSecurity::ExecDecryptWithKey(context, data, cipher, key, iv, key_bits);
    else
        RyExecSecurity::ExecEncryptWithKey(context, data, cipher, key, iv, key_bits);
}
