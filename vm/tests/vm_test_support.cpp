// The VM tests' shared pieces.
#include "vm/tests/vm_test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "vm/assembler/assembler.h"

// Carries a test from module text to a called handler, and turns values and errors back into plain
// C++ data. Text goes through Assemble to an image, Read makes a module of it, Load and LoadUsable
// add checks, and Call runs a handler on an instance. The fixture holds a reference to what it
// loaded and lets go of it in ReleaseAll. A failing step leaves its error pending, and TakeError
// clears it while copying out its details.
std::string BuiltinImports()
{
    std::string text = "use __builtin__\n";
    // Each name is imported under itself, so "any" gives the line "import any = __builtin__ type
    // any".
    for (const char *type : {"any", "undefined", "boolean", "number", "string", "data", "array",
                             "list", "bool", "sint", "uint", "float", "double", "pointer"})
        text += std::string("import ") + type + " = __builtin__ type " + type + "\n";
    for (const char *handler : {"RepeatCounted", "RepeatUpToCondition", "RepeatUpToIterate",
                                "RepeatDownToCondition", "RepeatDownToIterate", "Throw"})
        text += std::string("import ") + handler + " = __builtin__ handler " + handler + "\n";
    return text;
}

std::vector<uint8_t> Assemble(const std::string &text)
{
    std::vector<uint8_t> image;
    std::string error;
    // A failed assembly marks the test as failed but does not stop it: the caller still gets
    // whatever the image holds.
    EXPECT_TRUE(RyAssembleModule(text, "test.vma", image, error)) << error;
    return image;
}

std::string FixtureText(const std::string &name)
{
    // A fixture that cannot be opened gives an empty string, without a test failure here.
    std::ifstream input(std::string(RY_VM_FIXTURES) + "/" + name);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

namespace
{

// Null and a string that cannot be converted both read as "". The converted bytes belong to this
// function, so they are copied before they are freed.
std::string Utf8(RyStringRef string)
{
    char *bytes = nullptr;
    if (string == nullptr || !RyStringConvertToUTF8String(string, bytes)) return "";
    std::string text = bytes;
    std::free(bytes);
    return text;
}

} // namespace

// With no error pending the answer has empty strings and no rows. The caught error is released on
// return, so everything kept from it is copied out first.
CaughtError TakeError()
{
    CaughtError caught;
    RyErrorRef error = nullptr;
    if (!RyErrorCatch(error)) return caught;
    RyOwned<RyError> owned(error);
    caught.message = Utf8(RyErrorGetMessage(error));
    // Only a named type has a name to report; for others the type stays "".
    RyTypeInfoRef type = RyValueGetTypeInfo(RyValueOf(error));
    if (type != nullptr && RyTypeInfoIsNamed(type))
        caught.type = Utf8(RyNameGetString(RyNamedTypeInfoGetName(type)));
    for (uint32_t i = 0; i < RyErrorGetDepth(error); i++)
        caught.rows.push_back(RyErrorGetRowAtLevel(error, i));
    return caught;
}

std::string TakeErrorMessage()
{
    return TakeError().message;
}

// The reset keeps an error that one test left pending from showing up in the next.
ModuleTest::~ModuleTest()
{
    ReleaseAll();
    RyErrorReset();
}

// For a module whose reference the test gives up itself; left in the list, it would be released a
// second time. An unknown module is ignored.
void ModuleTest::Forget(RyScriptModuleRef module)
{
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it)
        if (*it == module)
        {
            m_modules.erase(it);
            return;
        }
}

// Instances go before the modules they were made from. The lists are cleared because the
// destructor calls this again after a test that has already done so.
void ModuleTest::ReleaseAll()
{
    for (auto it = m_instances.rbegin(); it != m_instances.rend(); ++it)
        RyScriptReleaseInstance(*it);
    for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it)
        RyScriptReleaseModule(*it);
    m_instances.clear();
    m_modules.clear();
}

RyScriptModuleRef ModuleTest::Read(const std::vector<uint8_t> &image)
{
    RyOwned<RyData> data;
    if (!RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data.out())) return nullptr;
    RyScriptModuleRef module;
    if (!RyScriptCreateModuleFromData(data, module)) return nullptr;
    // Only a module that was really created joins the list, so ReleaseAll never meets a null.
    m_modules.push_back(module);
    return module;
}

RyScriptModuleRef ModuleTest::Load(const std::string &text)
{
    RyScriptModuleRef module = Read(Assemble(text));
    // The message is evaluated only when the check fails, so a successful load leaves any pending
    // error alone.
    EXPECT_NE(module, nullptr) << TakeErrorMessage();
    return module;
}

RyScriptModuleRef ModuleTest::LoadUsable(const std::string &text)
{
    RyScriptModuleRef module = Load(text);
    if (module != nullptr)
    {
        EXPECT_TRUE(RyScriptEnsureModuleIsUsable(module)) << TakeErrorMessage();
    }
    // A module that failed the check is still returned, and stays in the list for release.
    return module;
}

RyScriptInstanceRef ModuleTest::Instance(RyScriptModuleRef module)
{
    RyScriptInstanceRef instance = nullptr;
    EXPECT_TRUE(RyScriptCreateInstanceOfModule(module, instance)) << TakeErrorMessage();
    // Each successful request adds an entry, so a test that calls several handlers has one release
    // due for each.
    if (instance != nullptr) m_instances.push_back(instance);
    return instance;
}

bool ModuleTest::Call(RyScriptModuleRef module, const char *handler,
                      std::vector<RyValueRef> arguments, RyOwned<RyValue> &r_result)
{
    RyScriptInstanceRef instance = Instance(module);
    if (instance == nullptr) return false;
    // The call works on references of its own, and the caller keeps those it passed in. Afterwards
    // whatever the array then holds is released, which also balances a slot that the call
    // replaced.
    for (RyValueRef &argument : arguments)
        RyValueRetain(argument);
    RyOwned<RyName> name = Name(handler);
    RyValueRef result = nullptr;
    bool ok = RyScriptCallHandlerOfInstance(instance, name, arguments.data(),
                                            uint32_t(arguments.size()), &result);
    for (RyValueRef argument : arguments)
        RyValueRelease(argument);
    // Takes over the result's reference without another retain. The result starts as null, so a
    // call that writes none leaves the holder empty.
    r_result.reset(result);
    return ok;
}

RyOwned<RyValue> Integer(int32_t value)
{
    RyNumberRef number = nullptr;
    EXPECT_TRUE(RyNumberCreateWithInteger(value, number));
    return RyOwned<RyValue>(RyValueOf(number));
}

RyOwned<RyValue> Real(double value)
{
    RyNumberRef number = nullptr;
    EXPECT_TRUE(RyNumberCreateWithReal(value, number));
    return RyOwned<RyValue>(RyValueOf(number));
}

RyOwned<RyValue> String(const char *text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithCString(text, string));
    return RyOwned<RyValue>(RyValueOf(string));
}

RyOwned<RyName> Name(const char *text)
{
    RyNameRef name = nullptr;
    EXPECT_TRUE(RyNameCreate(RySTR(text), name));
    return RyOwned<RyName>(name);
}

int64_t IntegerOf(RyValueRef value)
{
    // INT64_MIN stands for "no integer"; the contents of a 32-bit integer can never equal it.
    if (value == nullptr) return INT64_MIN;
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeNumber)
        return RyNumberFetchAsInteger(RyValueAs<RyNumber>(value));
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeForeignValue)
    {
        // Exactly four bytes are read whatever the foreign type is, so the value must be a 32-bit
        // integer.
        int32_t contents;
        std::memcpy(&contents, RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(value)),
                    sizeof contents);
        return contents;
    }
    return INT64_MIN;
}

double RealOf(RyValueRef value)
{
    if (value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeNumber)
        return RyNumberFetchAsReal(RyValueAs<RyNumber>(value));
    if (value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeForeignValue)
    {
        const void *data = RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(value));
        // A C float or a C double, by the size of its type.
        if (RyForeignTypeInfoGetDescriptor(RyTypeInfoFollowNamed(RyValueGetTypeInfo(value)))
                ->size == sizeof(float))
        {
            // Widening keeps the float's rounding: a stored 0.1f comes back as about 0.100000001,
            // which is not equal to 0.1.
            float contents;
            std::memcpy(&contents, data, sizeof contents);
            return contents;
        }
        double contents;
        std::memcpy(&contents, data, sizeof contents);
        return contents;
    }
    return -1e300;
}

std::string StringOf(RyValueRef value)
{
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeString) return "<none>";
    return Utf8(RyValueAs<RyString>(value));
}

CapturedOutput::CapturedOutput()
{
    // What the C library still buffers for the standard output is not the module's.
    std::fflush(stdout);
    // Nothing empties the pipe during the capture, so the output has to fit in the pipe's buffer
    // or the writer blocks.
    EXPECT_EQ(pipe(m_pipe), 0);
    // Lets the loop in Text end on an empty pipe even if another descriptor still holds the write
    // end open.
    fcntl(m_pipe[0], F_SETFL, O_NONBLOCK);
    // The original descriptor must be saved before dup2 replaces it.
    m_saved = dup(1);
    dup2(m_pipe[1], 1);
}

CapturedOutput::~CapturedOutput()
{
    Restore();
    close(m_pipe[0]);
}

std::string CapturedOutput::Text()
{
    // Flushes the last output into the pipe and closes the write end, so the loop reads up to the
    // end. A second call finds the pipe drained and gives "".
    Restore();
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(m_pipe[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    return text;
}

void CapturedOutput::Restore()
{
    // A negative m_saved means already restored, so the destructor may follow Text.
    if (m_saved < 0) return;
    // Must come before dup2, while descriptor 1 is still the pipe; later, buffered text would
    // reach the real output.
    std::fflush(stdout);
    dup2(m_saved, 1);
    close(m_saved);
    close(m_pipe[1]);
    m_saved = -1;
}
