// The scripts' ciphers, RSA and cipher list over the system's OpenSSL. The password envelope is
// checked against output of the library's own command-line tool (`openssl enc -md md5`), RSA
// against keys and decryptions of `openssl genrsa` and `openssl pkeyutl` run by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "exec/security/ssl_glue.h"
#include "script/tests/function_run_support.h"
#include "testing/temporary_folder.h"

namespace
{

// The envelope's eight-byte marker in hex, sixteen digits, which stands before the salt in
// password-encrypted output.
constexpr const char *kSalted = "53616c7465645f5f";

// Runs cipher commands as scripts and carries binary data in and out as hex, so that bytes such as
// quotes or line ends never have to appear in a script literal.
class Ciphers : public FunctionRunTest
{
  protected:
    // Runs the body with tIn holding the bytes of the hex text, and answers gOut.
    std::string RunOn(const std::string &hex, const std::string &body)
    {
        // The hex goes into the script unchecked, so it must hold hex digits alone. The conversion
        // takes a script line of its own, which lets the body start at the beginning of a line.
        return Run("put binaryEncode(\"H*\", \"" + hex + "\") into tIn\n" + body);
    }
    // The script text that puts "it" into gOut as hex, or the result when it failed.
    static std::string ItAsHex()
    {
        // A failure is put in square brackets, so it can't be mistaken for hex digits and its text
        // appears in the failed comparison. The fragment reads "it" and the result, so it must
        // directly follow the command being checked.
        return "if the result is empty then\nget binaryDecode(\"H*\", it, tHex)\nput tHex into "
               "gOut\nelse\nput \"[\" & the result & \"]\" into gOut\nend if";
    }
};

// Fixes the salt so that the output is repeatable, then compares marker, salt and cipher text as
// one hex string. The lengths show the padding: 43 characters fill three 16-byte blocks, an empty
// text still gives one block, and the eight characters in counter mode give just eight bytes.
TEST_F(Ciphers, PasswordEncryptionWritesTheToolsEnvelope)
{
    // "openssl enc -md md5 -S <salt>" writes the cipher text without the envelope, which holds
    // "Salted__" and the salt before it.
    const struct
    {
        const char *name;
        const char *cipher;
        const char *plain;
        const char *password;
        const char *salt_hex;
        // Null leaves the iv clause out, so the vector is derived from password and salt. Giving
        // one changes the cipher text even with the same password and salt as the first row.
        const char *iv;
        const char *tool_output;
    } rows[] = {
        {"aes-128-cbc", "aes-128-cbc", "hello world", "secret", "0102030405060708", nullptr,
         "071c941f3544608e7c05eda85a9c9a68"},
        {"aes-256-cbc over three blocks", "aes-256-cbc",
         "The quick brown fox jumps over the lazy dog", "pw", "a1b2c3d4e5f60718", nullptr,
         "6fb0ba61db25ddc34d3ac803425d47cf342bb7065e581019d7ae95e5d8337da61e3e0241a9e1c87069"
         "00cdd502164fc5"},
        {"an empty text is one block of padding", "aes-128-cbc", "", "secret", "0102030405060708",
         nullptr, "ce9b693b3a30742989f537c4fed3a878"},
        {"a short salt is filled with zeros", "aes-128-cbc", "hello world", "secret", "414243",
         nullptr, "5f5403ee2c737f2026b2237fcb2a489f"},
        {"a given vector replaces the derived one", "aes-128-cbc", "hello world", "secret",
         "0102030405060708", "000102030405060708090a0b0c0d0e0f",
         "2f6f0b64e9499bbe7b5aa52d65bccca9"},
        {"a stream mode has no padding", "AES-192-CTR", "ctr mode", "pw", "0001020304050607",
         nullptr, "d4b29984d7552dc1"},
    };
    for (const auto &row : rows)
    {
        std::string salt_part =
            "and salt binaryEncode(\"H*\", \"" + std::string(row.salt_hex) + "\")";
        std::string iv_part = row.iv != nullptr
                                  ? " and iv binaryEncode(\"H*\", \"" + std::string(row.iv) + "\")"
                                  : "";
        // Appending sixteen zeros and cutting to sixteen digits fills short salts and leaves full
        // ones as they are: "414243" becomes "4142430000000000". The envelope must hold this
        // filled form, because that is the salt the key was derived from.
        std::string salt8 = std::string(row.salt_hex) + std::string(16, '0');
        salt8.resize(16);
        EXPECT_EQ(Run("encrypt \"" + std::string(row.plain) + "\" using \"" + row.cipher +
                      "\" with password \"" + row.password + "\" " + salt_part + iv_part + "\n" +
                      ItAsHex()),
                  kSalted + salt8 + row.tool_output)
            << row.name;
    }
}

// Reads cipher text made outside the engine, so an error shared by its encryption and decryption
// would still be noticed. Input that starts with the marker carries its own salt and the command
// names none; input without it needs the salt, or a key and vector, from the command.
TEST_F(Ciphers, DecryptionReadsWhatTheToolMade)
{
    const struct
    {
        const char *name;
        const char *input;
        const char *command;
        // The plain text alone. The comparison adds a bar after it, so a row passes only if the
        // result is empty too.
        const char *expected;
    } rows[] = {
        {"the tool's envelope with a random salt",
         "53616c7465645f5ff6c48738c44db4258a58b777183bc999754ab56179bd91eba092695d913d0d474fd6"
         "7be6f7d4bc89e01cece6da673d9ae6e6b37b5b6a7f7e",
         "decrypt tIn using \"aes-256-cbc\" with password \"pw\"",
         "made by the tool, salted at random"},
        {"camellia", "53616c7465645f5fb5553aeccf53c10d100b62044e524ad747caa33f94a3fcf7",
         "decrypt tIn using \"camellia-128-cbc\" with password \"pw\"", "camellia too"},
        {"no envelope: the given salt", "071c941f3544608e7c05eda85a9c9a68",
         "decrypt tIn using \"aes-128-cbc\" with password \"secret\" and salt "
         "binaryEncode(\"H*\", \"0102030405060708\")",
         "hello world"},
        {"a raw key and vector", "3fb51c0ccbcb533bb82a08e6817013ea",
         "decrypt tIn using \"aes-128-cbc\" with key binaryEncode(\"H*\", "
         "\"000102030405060708090a0b0c0d0e0f\") and iv binaryEncode(\"H*\", "
         "\"0f0e0d0c0b0a09080706050403020100\")",
         "hello world"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(
            RunOn(row.input, std::string(row.command) + "\nput it & \"|\" & the result into gOut"),
            std::string(row.expected) + "|")
            << row.name;
}

// Encrypting the same 256 bytes twice must give different output, as each run picks its own salt.
// The result is appended directly after each comparison, so any error text spoils the expected
// "true". The raw key is 32 characters long, which is the 256 bits asked for.
TEST_F(Ciphers, WhatIsEncryptedDecryptsBack)
{
    // Every byte value survives, through a random salt read back from the envelope and through
    // a raw key at a chosen size.
    EXPECT_EQ(Run("repeat with i = 0 to 255\nput numToByte(i) after tPlain\nend repeat\n"
                  "encrypt tPlain using \"aes-256-cbc\" with password \"pw\"\nput it into tOnce\n"
                  "encrypt tPlain using \"aes-256-cbc\" with password \"pw\"\n"
                  "put (it is not tOnce) && (byte 1 to 8 of tOnce) into gOut\n"
                  "decrypt tOnce using \"aes-256-cbc\" with password \"pw\"\n"
                  "put \" \" & (it is tPlain) & the result after gOut\n"
                  "put \"0123456789abcdef0123456789abcdef\" into tKey\n"
                  "encrypt tPlain using \"aes-256-ecb\" with key tKey at 256 bit\n"
                  "decrypt it using \"aes-256-ecb\" with key tKey\n"
                  "put \" \" & (it is tPlain) & the result after gOut"),
              "true Salted__ true true");
}

// Checks both things a script sees after a failed command: whether "it" kept its old value, and
// the reason in the result.
TEST_F(Ciphers, FailuresLeaveItAndExplainInTheResult)
{
    // Each expected text is the state of "it", a bar and the result. The sizes pick the failure:
    // sixteen bytes are a whole block, so decryption gets as far as the padding, whereas twenty
    // bytes of an envelope leave just four after the 16-byte header, which is no whole block.
    const FunctionRow rows[] = {
        {"an unknown cipher", "encrypt \"abc\" using \"no-such-cipher\" with password \"pw\"",
         "old|invalid cipher name"},
        {"a key too short", "encrypt \"abc\" using \"aes-128-cbc\" with key \"short\"",
         "old|invalid keystring for specified keysize"},
        {"a key the wrong size for the bits",
         "encrypt \"abc\" using \"aes-256-cbc\" with key \"0123456789abcdef\" at 256 bit",
         "old|invalid keystring for specified keysize"},
        {"damaged cipher text",
         "decrypt \"0123456789abcdef\" using \"aes-128-cbc\" with password "
         "\"pw\" and salt \"12345678\"",
         "old| (SSL error: bad decrypt)"},
        {"a cut envelope",
         "encrypt \"abc\" using \"aes-128-cbc\" with password \"pw\"\n"
         "decrypt (byte 1 to 20 of it) using \"aes-128-cbc\" with password \"pw\"",
         "(it)| (SSL error: wrong final block length)"},
        {"a length a fixed cipher cannot take",
         "encrypt \"abc\" using \"aes-128-cbc\" with password \"pw\" at 192 bit",
         "old| (SSL error: invalid key length)"},
    };
    for (const FunctionRow &row : rows)
    {
        // Seeds "it" so that an untouched value can be recognised. Anything else is shown as
        // "(it)", which the cut envelope row expects because its first command succeeds and
        // replaces the seed before the second one fails.
        std::string out = Run("put \"old\" into it\n" + std::string(row.body) +
                              "\nif it is \"old\" then put \"old\" into gOut else put \"(it)\" "
                              "into gOut\nput \"|\" & the result after gOut");
        EXPECT_EQ(out, row.expected) << row.name;
    }
    // A key size the library is never asked about is a bad operand, not a quiet success.
    EXPECT_EQ(RunErrorCodes("encrypt \"abc\" using \"aes-128-cbc\" with password \"pw\" at 2056 "
                            "bit")
                  .substr(0, 4),
              "368 ");
    // The cipher name is wrong as well, yet the error is still 368, so the key size has to be
    // checked before the name is looked up. With the order reversed the script would run on with
    // "invalid cipher name" in the result. Four characters are compared so that the space ends the
    // code.
    EXPECT_EQ(RunErrorCodes("encrypt \"abc\" using \"no-such-cipher\" with password \"pw\" at "
                            "2056 bit")
                  .substr(0, 4),
              "368 ");
}

// The list depends on the installed library, so the test looks for two well-known entries and a
// minimum number of lines instead of a fixed list.
TEST_F(Ciphers, TheCipherListNamesLowerCaseCiphersWithTheirKeyBits)
{
    std::string list = Run("put the cipherNames into gOut\nput \"|\" & the result after gOut");
    // Stops here on a shorter text, since the lines below take its last character and then remove
    // it.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.substr(list.size() - 1), "|");
    // The final bar shows that the result was empty. It must go before the split, or it would be
    // read as part of the last line.
    list.pop_back();
    std::istringstream lines(list);
    std::string line;
    bool aes128 = false, aes256 = false;
    int count = 0;
    while (std::getline(lines, line))
    {
        count++;
        // Has to stop the test, because the next check reads the first character of the line.
        ASSERT_FALSE(line.empty());
        EXPECT_TRUE(line[0] >= 'a' && line[0] <= 'z') << line;
        aes128 = aes128 || line == "aes-128-cbc,128";
        aes256 = aes256 || line == "aes-256-cbc,256";
    }
    EXPECT_TRUE(aes128 && aes256) << list;
    EXPECT_GT(count, 20);
}

// Gives each test a fresh 2048-bit key pair made by the command-line tool, in four files: private,
// public, bare public, and private under a passphrase. It builds on Ciphers for the script
// helpers.
class RsaKeys : public Ciphers
{
  protected:
    void SetUp() override
    {
        Ciphers::SetUp();
        std::string folder = m_folder.Path().string();
        m_private = folder + "/private.pem";
        m_public = folder + "/public.pem";
        m_bare = folder + "/bare.pem";
        m_locked = folder + "/locked.pem";
        // The steps are joined with &&, so the first failure ends the chain and gives a nonzero
        // status. Their order matters, as the last three read the private key the first one
        // writes. Both -pubout and -RSAPublicKey_out write the same public key, but in different
        // PEM structures.
        std::string make = "openssl genrsa -out " + m_private + " 2048 2>/dev/null && " +
                           "openssl rsa -in " + m_private + " -pubout -out " + m_public +
                           " 2>/dev/null && openssl rsa -in " + m_private +
                           " -RSAPublicKey_out -out " + m_bare + " 2>/dev/null && " +
                           "openssl rsa -in " + m_private + " -aes128 -passout pass:sesame -out " +
                           m_locked + " 2>/dev/null";
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // keys that were not made.
        ASSERT_EQ(std::system(make.c_str()), 0);
    }
    // Reads the bytes unchanged. A file that can't be opened reads as empty text, which then shows
    // up in the caller's comparison.
    static std::string Read(const std::string &path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // The script line that puts the file's text into the variable.
    static std::string PutKey(const std::string &path, const char *variable)
    {
        // A script literal has to stay on one line, so each line end closes it, adds lf and opens
        // it again: two lines A and B become put "A" & lf & "B". The text must not contain a
        // double quote, and PEM text has none.
        std::string text = Read(path), literal = "put \"";
        for (char c : text)
            literal += c == '\n' ? std::string("\" & lf & \"") : std::string(1, c);
        return literal + "\" into " + variable + "\n";
    }
    RyTemporaryFolder m_folder;
    std::string m_private, m_public, m_bare, m_locked;
};

// Encrypts in the script and decrypts with the tool, so the engine's output is judged by an
// independent reader.
TEST_F(RsaKeys, EncryptedWithThePublicKeyTheToolDecryptsIt)
{
    std::string out =
        Run(PutKey(m_public, "tKey") +
            "encrypt \"a message for the key\" using rsa with public key tKey\n" + ItAsHex());
    // A 2048-bit key gives 256 bytes of cipher text, or 512 hex digits. On failure the text holds
    // the bracketed result, which is printed.
    ASSERT_EQ(out.size(), 512u) << out;
    std::string cipher = m_folder.Path().string() + "/cipher.bin";
    {
        // The inner block closes the file, so all bytes are written out before the tool opens it.
        std::ofstream file(cipher, std::ios::binary);
        for (size_t i = 0; i < out.size(); i += 2)
            file << char(std::stoi(out.substr(i, 2), nullptr, 16));
    }
    std::string plain = m_folder.Path().string() + "/plain.txt";
    // The tool has to be told the padding the script's encryption uses; with another mode the same
    // bytes would not decrypt.
    std::string decrypt = "openssl pkeyutl -decrypt -inkey " + m_private + " -pkeyopt " +
                          "rsa_padding_mode:pkcs1 -in " + cipher + " -out " + plain;
    ASSERT_EQ(std::system(decrypt.c_str()), 0);
    EXPECT_EQ(Read(plain), "a message for the key");
}

// Takes each key form through encryption and decryption, in both directions: public key first, and
// private key first with the public key to read it back.
TEST_F(RsaKeys, EveryKeyFormRoundTrips)
{
    const struct
    {
        const char *name;
        bool public_encrypts;
        std::string encrypt_key;
        std::string decrypt_key;
        // Passed in every row. For a key without a lock it is empty and must do no harm.
        const char *passphrase;
    } rows[] = {
        {"public key, then private", true, m_public, m_private, ""},
        {"bare public key", true, m_bare, m_private, ""},
        {"a private key under a passphrase", true, m_public, m_locked, "sesame"},
        {"signed with the private key, read with the public", false, m_private, m_public, ""},
    };
    for (const auto &row : rows)
    {
        const char *first = row.public_encrypts ? "public" : "private";
        const char *second = row.public_encrypts ? "private" : "public";
        // The encryption's result is put into gOut first and the decrypted text is added after it,
        // so an error in either step shows. "round trip|" means that both results were empty.
        std::string out = Run(PutKey(row.encrypt_key, "tIn") + PutKey(row.decrypt_key, "tOut") +
                              "encrypt \"round trip\" using rsa with " + first +
                              " key tIn\nput the result into gOut\ndecrypt it using rsa with " +
                              second + " key tOut and passphrase \"" + row.passphrase +
                              "\"\nput it & \"|\" & the result after gOut");
        EXPECT_EQ(out, "round trip|") << row.name;
    }
}

TEST_F(RsaKeys, SizesAndKeysAreChecked)
{
    // The longest text a 2048-bit key takes: 256 bytes less the 11 that PKCS #1 v1.5 padding
    // needs. The second body adds one more character to go over the limit.
    std::string message245(245, 'm');
    // The body column stays empty here, because the scripts are built at run time and live in the
    // array below.
    const FunctionRow rows[] = {
        {"245 bytes fit a 2048-bit key", "", "|"},
        {"246 bytes do not", "", "|error: message too large"},
        {"decrypting 255 bytes", "", "|error: invalid message size"},
        {"not a key", "", "|error: invalid key"},
        {"a locked key without its passphrase", "", "|error: invalid key"},
    };
    // Matched to the rows above by index, so both arrays must keep the same order and length. The
    // last body encrypts properly first, so that the locked key is the one thing that can fail.
    const std::string bodies[] = {
        "encrypt \"" + message245 + "\" using rsa with public key tPublic",
        "encrypt \"" + message245 + "m\" using rsa with public key tPublic",
        "decrypt \"" + std::string(255, 'x') + "\" using rsa with private key tPrivate",
        "encrypt \"abc\" using rsa with public key \"-----BEGIN PUBLIC KEY-----\"",
        "encrypt \"abc\" using rsa with public key tPublic\n"
        "decrypt it using rsa with private key tLocked",
    };
    std::string keys =
        PutKey(m_public, "tPublic") + PutKey(m_private, "tPrivate") + PutKey(m_locked, "tLocked");
    // All three keys are put into variables before each body, whether it uses them or not, so
    // every script starts from the same state.
    for (size_t i = 0; i < std::size(rows); i++)
    {
        std::string out = Run(keys + bodies[i] + "\nput \"|\" & the result into gOut");
        // The library may add its own reason after the message.
        EXPECT_EQ(out.substr(0, std::string(rows[i].expected).size()), rows[i].expected)
            << rows[i].name << ": " << out;
    }
}

// Points the binding at other files for the test's length.
struct LibraryFiles
{
    LibraryFiles(const char *crypto, const char *ssl) { RySslUseLibraryFiles(crypto, ssl); }
    // Puts the usual files back however the scope is left, so a failed assertion can't pass the
    // substitutes on to later tests.
    ~LibraryFiles() { RySslUseLibraryFiles(nullptr, nullptr); }
};

// Makes the binding fail in three ways and expects the same message each time: crypto library
// missing, SSL library missing, and a library that opens but has none of the functions looked up
// by name.
TEST_F(Ciphers, WithoutTheLibraryEveryRoutineSaysSo)
{
    const struct
    {
        const char *name;
        const char *crypto;
        const char *ssl;
    } files[] = {
        {"no crypto library", "libcrypto.so.no-such-version", nullptr},
        {"no SSL library", nullptr, "libssl.so.no-such-version"},
        // A library that loads but lacks the functions.
        {"a library of something else", nullptr, "libz.so.1"},
    };
    // The commands leave "it" alone, so "old" stays before the bar. The cipher list is a value
    // that the script itself puts into "it", so there the failure shows as empty text.
    const FunctionRow rows[] = {
        {"a cipher", "encrypt \"abc\" using \"aes-128-cbc\" with password \"pw\"",
         "old|ssl library not found"},
        {"rsa", "encrypt \"abc\" using rsa with public key \"k\"",
         "old|error: ssl library initialization failed"},
        {"the cipher list", "put the cipherNames into it", "|ssl library not found"},
    };
    for (const auto &file : files)
    {
        // Lives for one turn of the loop, so the usual files are back before the next row and
        // before the final check.
        LibraryFiles chosen(file.crypto, file.ssl);
        for (const FunctionRow &row : rows)
            EXPECT_EQ(Run("put \"old\" into it\n" + std::string(row.body) +
                          "\nput it & \"|\" & the result into gOut"),
                      row.expected)
                << file.name << ", " << row.name;
        // randomBytes reports the missing library as a script error with code 720, not through the
        // result, so its error codes are checked instead of its output.
        EXPECT_EQ(RunErrorCodes("get randomBytes(4)").substr(0, 4), "720 ") << file.name;
    }
    // Loading is tried again at the next use.
    EXPECT_EQ(Run("get randomBytes(4)\nput the length of it & the result into gOut"), "4");
}

} // namespace
