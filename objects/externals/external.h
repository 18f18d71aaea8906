// Externals: shared libraries that add commands and functions to the script language. One
// external per loaded library lives for the whole process in a global list, counted by the
// handler lists that use it; each owner (a stack, the dispatch root) keeps a handler list that
// maps command and function names to the external offering them.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/system/system.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"

class RyObject;
class RyParameter;

// The kinds an external gives its handlers: the script's command and function kinds.
enum : uint32_t
{
    kRyExternalHandlerCommand = 1,
    kRyExternalHandlerFunction = 2,
};

class RyExternal
{
  public:
    // Answers false to stop the listing.
    using ListCallback = bool (*)(void *context, uint32_t type, const char *name, uint32_t index);

    // The external of the library at the path (tried again as "./path"), loaded once and
    // initialised when its first user comes; null when the library is missing, exports no
    // known entry point, or fails to load or initialise. A success counts one user.
    static RyExternal *Load(RyStringRef path);
    // One user fewer; the last one finalises the external, which stays loaded.
    static void Release(RyExternal *external);
    // At shut-down, after every list has gone: destroys every external without finalising.
    static void UnloadAll();

    virtual ~RyExternal();
    virtual const char *GetName() const = 0;
    virtual uint32_t GetHandlerType(uint32_t index) const = 0;
    virtual bool ListHandlers(ListCallback callback, void *context) = 0;
    // Runs handler `index` for a message to `object` with the message's parameters.
    virtual RyExecStatus Handle(RyObject *object, uint32_t type, uint32_t index,
                                RyParameter *parameters) = 0;

  protected:
    explicit RyExternal(RySLibraryRef library) : m_library(library) {}
    RySLibraryRef GetLibrary() const { return m_library; }
    // Runs the library's describing entry point, once per process.
    virtual bool Describe() = 0;
    virtual bool Initialize() = 0;
    virtual void Finalize() = 0;

  private:
    RyExternal *m_next = nullptr;
    int32_t m_references = 0;
    bool m_described = false;
    RySLibraryRef m_library;
};

// The classic interface: a library exporting "getXtable". Made by RyExternal::Load.
RyExternal *RyExternalV0Create(RySLibraryRef library);
// The new-style interface: a library exporting "RyExternalDescribe", tried first.
RyExternal *RyExternalV1Create(RySLibraryRef library);

class RyExternalHandlerList
{
  public:
    RyExternalHandlerList() = default;
    ~RyExternalHandlerList();
    RyExternalHandlerList(const RyExternalHandlerList &) = delete;
    RyExternalHandlerList &operator=(const RyExternalHandlerList &) = delete;

    // Loads the external of that library name and adds its handlers; the first external that
    // offers a name keeps it. False, changing nothing, when the external does not load.
    bool Load(RyStringRef name);
    bool IsEmpty() const { return m_handlers.empty(); }
    // Found: its index; not found: where it would go.
    bool Lookup(RyNameRef name, uint32_t &r_index) const;
    bool HasHandler(RyNameRef name, uint32_t type) const;
    // The handler's answer; 10 when no external offers a handler of that name and type.
    RyExecStatus Handle(RyObject *object, uint32_t type, RyNameRef name, RyParameter *parameters);
    // The externals' names in load order, and the handler names of the type, one a line.
    [[nodiscard]] bool ListExternals(RyStringRef &r_list) const;
    [[nodiscard]] bool ListHandlers(uint32_t type, RyStringRef &r_list) const;

  private:
    struct Entry
    {
        RyOwned<RyName> name;
        uint16_t external;
        uint16_t handler;
    };
    static bool AddHandler(void *context, uint32_t type, const char *name, uint32_t index);

    std::vector<RyExternal *> m_externals;
    std::vector<Entry> m_handlers;
};
