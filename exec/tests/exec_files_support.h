// Support for the file and process tests: a fixture that runs a routine inside a running
// handler (so that "it" exists) and reports it and the result, a temporary folder, files
// written by printf, and system services whose processes are real children on pipes, for as
// long as the platform's own services start none.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "exec/files/files.h"
#include "exec/tests/runtime_values.h"
#include "objects/engine/open_tables.h"
#include "objects/system/facade.h"
#include "platform/host/host_process.h"
#include "script/result_variable.h"
#include "script/tests/exec_script_support.h"
#include "script/variable.h"
#include "testing/temporary_folder.h"

// The engine's read end of a child's output.
class ChildOutput final : public RyIOHandle
{
  public:
    explicit ChildOutput(HostChild *child) : m_child(child) {}
    void Close() override { delete this; }
    bool IsExhausted() override { return m_at_end; }
    bool Read(void *buffer, size_t size, size_t &r_count) override
    {
        if (!HostChildRead(m_child, buffer, size, r_count, m_at_end)) return false;
        m_read += r_count;
        return true;
    }
    bool Write(const void *, size_t) override { return false; }
    bool Seek(int64_t, int32_t) override { return false; }
    bool Truncate() override { return false; }
    bool Sync() override { return true; }
    bool Flush() override { return true; }
    bool PutBack(char) override { return false; }
    int64_t Tell() override { return m_read; }
    void *GetNativeHandle() override { return nullptr; }
    int64_t GetFileSize() override
    {
        size_t waiting = 0;
        if (!HostChildGetAvailable(m_child, waiting)) waiting = 0;
        return m_read + int64_t(waiting);
    }
    bool TakeBuffer(void *&, size_t &) override { return false; }

  private:
    HostChild *m_child;
    int64_t m_read = 0;
    bool m_at_end = false;
};

// The engine's write end of a child's input; closing it gives the child the end of its input.
class ChildInput final : public RyIOHandle
{
  public:
    explicit ChildInput(HostChild *child) : m_child(child) {}
    void Close() override
    {
        HostChildCloseInput(m_child);
        delete this;
    }
    bool IsExhausted() override { return false; }
    bool Read(void *, size_t, size_t &r_count) override
    {
        r_count = 0;
        return false;
    }
    bool Write(const void *buffer, size_t size) override
    {
        return HostChildWrite(m_child, buffer, size);
    }
    bool Seek(int64_t, int32_t) override { return false; }
    bool Truncate() override { return false; }
    bool Sync() override { return true; }
    bool Flush() override { return true; }
    bool PutBack(char) override { return false; }
    int64_t Tell() override { return 0; }
    void *GetNativeHandle() override { return nullptr; }
    int64_t GetFileSize() override { return 0; }
    bool TakeBuffer(void *&, size_t &) override { return false; }

  private:
    HostChild *m_child;
};

// What a routine left: it and the result as text, it's bytes when it is data.
struct ReadAnswer
{
    std::string it;
    std::string result;
    bool is_data = false;
};

class FilesTest : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ASSERT_EQ(Compile("on probe\nput paramCount() into tIgnored\nend probe"), "");
    }
    void TearDown() override
    {
        RyOpenTablesClose();
        ScriptRunTest::TearDown();
    }

    // Runs the routine inside the probe handler and answers what it left; the handler fails
    // when the routine records an execution error.
    ReadAnswer Run(std::function<void(RyExecContext &)> routine, bool fails = false)
    {
        s_routine = std::move(routine);
        s_answer = ReadAnswer{};
        RyExecStatus status = Send("probe");
        if (fails)
        {
            EXPECT_NE(status, kRyExecStatusNormal);
        }
        else
        {
            EXPECT_EQ(status, kRyExecStatusNormal) << ExecErrorText();
        }
        s_routine = nullptr;
        return s_answer;
    }

    static std::string ResultText()
    {
        RyExecContext context;
        return ElementTextOf(context, RyTheResult->GetValueRef());
    }

    RyOwned<RyName> Name(const std::string &text)
    {
        RyOwned<RyName> name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), name.out()));
        return name;
    }

    // A file of the bytes, made by printf from its escapes ("\xEF\xBB\xBF...").
    std::string MakeFile(const std::string &leaf, const char *printf_escapes)
    {
        std::string path = m_folder.PathOf(leaf);
        std::string command = "printf '" + std::string(printf_escapes) + "' > '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    static std::string Contents(const std::string &path)
    {
        std::string bytes;
        FILE *file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return "<missing>";
        char buffer[4096];
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, count);
        std::fclose(file);
        return bytes;
    }

    RyTemporaryFolder m_folder{"ry_files"};

  private:
    static RyExpression *CreateHook() { return new Hook; }
    // The probe handler's "paramCount()": runs the routine and reads it.
    class Hook : public RyExpression
    {
      public:
        ~Hook() override { DeleteParameters(m_parameters, m_count); }
        RyParseStatus Parse(RyTokenScanner &scanner, bool) override
        {
            InitPosition(scanner);
            return ParseParameters(scanner, m_parameters, m_count);
        }
        void Eval(RyExecContext &context, RyExecValue &r_value) override
        {
            r_value = RyExecValueEmpty();
            if (s_routine) s_routine(context);
            s_answer.result = ResultText();
            RyVariable *it = context.GetItVariable()->GetVariable(context);
            RyValueRef value = it != nullptr ? it->GetValueRef() : nullptr;
            if (value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeData)
            {
                s_answer.is_data = true;
                s_answer.it = BytesOf(RyValueAs<RyData>(value));
            }
            else
                s_answer.it = ElementTextOf(context, value);
        }

      private:
        RyExpression *m_parameters[kMaxParameters] = {};
        uint32_t m_count = 0;
    };
    LentCreator<RyExpressionCreator, kRyFunctionCreatorCount> m_hook{RyFunctionCreators,
                                                                     kParamCountId, &CreateHook};
    static inline std::function<void(RyExecContext &)> s_routine;
    static inline ReadAnswer s_answer;
};

// Processes started as shell commands on pipes and entered into the open-process table as
// the platform's services enter theirs, with the platform's own hold on the child.
class ProcessTest : public FilesTest
{
  protected:
    void TearDown() override
    {
        RySystemServicesGet()->KillAllProcesses();
        FilesTest::TearDown();
    }
    void Start(const char *name, const char *command, uint32_t mode, uint32_t encoding)
    {
        bool writes = mode == RyExecFiles::kOpenWrite || mode == RyExecFiles::kOpenUpdate ||
                      mode == RyExecFiles::kOpenAppend;
        bool reads = mode == RyExecFiles::kOpenRead || mode == RyExecFiles::kOpenUpdate;
        uint32_t pipes = (writes ? uint32_t(kHostChildPipesInput) : 0u) |
                         (reads ? uint32_t(kHostChildPipesOutput) : 0u);
        HostChild *child = HostChildStartShell(command, HostChildPipes(pipes));
        ASSERT_NE(child, nullptr);
        RyOpenProcess row{};
        row.name = RyValueRetain(Name(name).get());
        row.mode = mode;
        row.input = reads ? new ChildOutput(child) : nullptr;
        row.output = writes ? new ChildInput(child) : nullptr;
        row.process_id = HostChildGetId(child);
        row.platform_handle = child;
        row.encoding = encoding;
        ASSERT_TRUE(RyAddOpenProcess(row));
    }
};
