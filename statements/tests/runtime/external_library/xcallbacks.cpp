// A classic external whose one function asks the engine back through its callback table:
// "eval:" evaluates the rest, "run:" runs it as script, "lib:" loads the named library and
// looks up a symbol in it. "slot:N:a|b|c" calls text slot N with up to three texts; "bin:",
// "setbin:", "array:", "setarray:" and "rect:" (with a slot number after them too) pass the
// binary-safe, array and rectangle records; "action:add" and "action:remove" put a run-loop
// action in place and take it away.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "classic_external.h"

namespace
{

// Turns a request text from a script into calls through the engine's callback table and gives the
// outcome back as text. getXtable stores the table here, so it must run before the handler does.
// AskHandler serves the script and library requests itself and leaves the rest to Ask, which
// builds the C records a slot takes and writes the results out as text. A final code of 0 returns
// the answer; another code returns "failed" and the number.
Callback *s_callbacks = nullptr;

bool StartsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

struct Chars
{
    char *buffer;
    int32_t length;
};

// values and keys run in parallel, count entries each. Null keys mean an array without keys; both
// are null when only the count is asked for.
struct ArrayRecord
{
    uint32_t count;
    Chars *values;
    char **keys;
};

struct Rectangle
{
    int32_t x, y, width, height;
};

void *s_action = nullptr;
int s_action_runs = 0;

void CountRun(void *)
{
    s_action_runs += 1;
}

// Gives one part more than there are delimiters: "a||c" split at "|" is "a", "" and "c", and an
// empty text is one empty part, not an empty list.
std::vector<std::string> Split(const std::string &text, char delimiter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos;
         at = text.find(delimiter, start))
    {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "<kind>:N:rest": the slot number and the rest split at "|".
int SlotOf(const std::string &request, std::vector<std::string> &r_arguments)
{
    // In "slot:31:a|b" the colons are at 4 and 7, so the slot is 31 and the arguments are "a" and
    // "b"; later colons stay in the rest. With fewer than two colons the slot is 1 and r_arguments
    // is untouched.
    size_t first = request.find(':');
    size_t second = request.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) return 1;
    r_arguments = Split(request.substr(second + 1), '|');
    return atoi(request.substr(first + 1, second - first - 1).c_str());
}

// A zero byte stands as "~" in requests and answers.
std::string Shown(const char *bytes, int32_t length)
{
    // Built from the length, so bytes after a zero are kept. The zeros are then replaced because
    // AskHandler's strdup would cut the answer at the first one.
    std::string text(bytes, size_t(length));
    for (char &c : text)
        if (c == '\0') c = '~';
    return text;
}

// A request of no known kind leaves r_result as the caller set it.
std::string Ask(const std::string &request, int &r_result)
{
    std::vector<std::string> arguments;
    int slot = SlotOf(request, arguments);
    // A missing argument is null, while an empty one is "". The pointers reach into arguments and
    // last until Ask returns.
    auto argument = [&arguments](size_t at)
    { return at < arguments.size() ? arguments[at].c_str() : nullptr; };
    if (StartsWith(request, "slot:"))
    {
        char *reply = s_callbacks[slot](argument(0), argument(1), argument(2), &r_result);
        std::string answer = reply != nullptr ? reply : "";
        free(reply);
        return answer;
    }
    if (StartsWith(request, "bin:"))
    {
        Chars chars{nullptr, -1};
        s_callbacks[slot](argument(0), argument(1), &chars, &r_result);
        return chars.buffer != nullptr
                   ? std::to_string(chars.length) + ":" + Shown(chars.buffer, chars.length)
                   : "";
    }
    if (StartsWith(request, "setbin:"))
    {
        std::string value = arguments.size() > 2 ? arguments[2] : "";
        // Undoes the replacement in Shown; the record carries the size, so zero bytes do not end
        // the value.
        for (char &c : value)
            if (c == '~') c = '\0';
        Chars chars{value.data(), int32_t(value.size())};
        s_callbacks[slot](argument(0), argument(1), &chars, &r_result);
        return "";
    }
    if (StartsWith(request, "array:"))
    {
        // Two calls: the first, with null arrays, learns the count, and the second fills arrays of
        // that size. Keys a and b with values 1 and 2 come out as "2:a=1,b=2", and an empty array
        // as "0".
        ArrayRecord record{0, nullptr, nullptr};
        s_callbacks[slot](argument(0), nullptr, &record, &r_result);
        if (r_result != 0) return "";
        std::string answer = std::to_string(record.count);
        std::vector<Chars> values(record.count);
        std::vector<char *> keys(record.count);
        record.values = values.data();
        record.keys = keys.data();
        s_callbacks[slot](argument(0), nullptr, &record, &r_result);
        for (uint32_t at = 0; at < record.count; at++)
            answer += std::string(at == 0 ? ":" : ",") + keys[at] + "=" +
                      Shown(values[at].buffer, values[at].length);
        return answer;
    }
    if (StartsWith(request, "setarray:"))
    {
        // "name|k=v,k=v" gives keys; "name|v,v" none.
        std::vector<std::string> elements = Split(arguments.size() > 1 ? arguments[1] : "", ',');
        std::vector<std::string> keys, values;
        for (const std::string &element : elements)
        {
            size_t equals = element.find('=');
            keys.push_back(equals == std::string::npos ? "" : element.substr(0, equals));
            values.push_back(equals == std::string::npos ? element : element.substr(equals + 1));
        }
        std::vector<Chars> chars;
        std::vector<char *> key_pointers;
        // One key is enough to send the key array: "name|a=1,2" sends "a" and null, while
        // "name|1,2" sends no key array.
        bool keyed = false;
        for (size_t at = 0; at < values.size(); at++)
        {
            // These pointers reach into keys and values, so both lists must be complete before
            // this loop; growing them later could move the strings.
            chars.push_back({values[at].data(), int32_t(values[at].size())});
            key_pointers.push_back(keys[at].empty() ? nullptr : keys[at].data());
            keyed = keyed || !keys[at].empty();
        }
        ArrayRecord record{uint32_t(values.size()), chars.data(),
                           keyed ? key_pointers.data() : nullptr};
        s_callbacks[slot](argument(0), nullptr, &record, &r_result);
        return "";
    }
    if (StartsWith(request, "rect:"))
    {
        std::vector<std::string> numbers = Split(arguments.size() > 1 ? arguments[1] : "", ',');
        // Stays all zero unless exactly four numbers are given. The answer is read from the same
        // record after the call, so one request form serves both reading and setting.
        Rectangle rect{};
        if (numbers.size() == 4)
            rect = {atoi(numbers[0].c_str()), atoi(numbers[1].c_str()), atoi(numbers[2].c_str()),
                    atoi(numbers[3].c_str())};
        // The window is given as a decimal number and travels as the pointer's value.
        void *window = reinterpret_cast<void *>(uintptr_t(strtoull(argument(0), nullptr, 10)));
        s_callbacks[slot](window, &rect, nullptr, &r_result);
        return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
               std::to_string(rect.width) + "," + std::to_string(rect.height);
    }
    if (request == "action:add")
    {
        // s_action keeps one handle for "action:remove", so remove an action before adding
        // another.
        s_callbacks[23](reinterpret_cast<void *>(CountRun), nullptr, &s_action, &r_result);
        return "";
    }
    if (request == "action:remove")
    {
        s_callbacks[24](s_action, nullptr, nullptr, &r_result);
        s_action = nullptr;
        return "";
    }
    return "";
}

// xAsk(request): the engine's answer, or "failed" with the callback's code.
void AskHandler(char **argv, int argc, char **r_reply, int *, int *)
{
    std::string request = argc > 0 ? argv[0] : "";
    // Starts as a failure, so an unknown request, or a callback that writes no code, answers
    // "failed 9".
    int result = 9;
    std::string answer;
    if (StartsWith(request, "eval:"))
    {
        char *value = s_callbacks[29](request.c_str() + 5, nullptr, nullptr, &result);
        if (value != nullptr) answer = value;
        free(value);
    }
    else if (StartsWith(request, "run:"))
        s_callbacks[28](request.c_str() + 4, nullptr, nullptr, &result);
    else if (StartsWith(request, "lib:"))
    {
        void *library = nullptr;
        // Load, look up, call, then unload: the address is used before slot 52 lets the library
        // go. With a plainAnswer that returns 42 the answer is "42".
        s_callbacks[51](request.c_str() + 4, &library, nullptr, &result);
        if (result == 0)
        {
            void *address = nullptr;
            s_callbacks[53](library, "plainAnswer", &address, &result);
            if (result == 0) answer = std::to_string(reinterpret_cast<int (*)()>(address)());
            int ignored = 0;
            // The unload has its own code, so it cannot overwrite the lookup's result.
            s_callbacks[52](library, nullptr, nullptr, &ignored);
        }
    }
    else
        answer = Ask(request, result);
    *r_reply = strdup(result == 0 ? answer.c_str() : ("failed " + std::to_string(result)).c_str());
}

// The entry of nulls ends the table, so new handlers go before it.
Entry s_table[] = {
    {"xAsk", "f", nullptr, AskHandler, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

// Hands back free as the release function, which matches the strdup that AskHandler makes its
// replies with.
extern "C" __attribute__((visibility("default"))) void
getXtable(Callback *callbacks, void (*)(void *), const char **r_name, Entry **r_table,
          void (**r_free)(void *))
{
    s_callbacks = callbacks;
    *r_name = "callbacks";
    *r_table = s_table;
    *r_free = free;
}

// How often the run-loop action ran.
extern "C" __attribute__((visibility("default"))) int xcallbacksActionRuns()
{
    // The count is not reset when the action is removed or added again.
    return s_action_runs;
}
