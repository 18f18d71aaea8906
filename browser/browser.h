// The browser library's whole boundary: web views embedded in the engine, driven through plain
// functions that the browser extension module binds by name and the engine's run-loop glue
// calls. Handles are opaque; browsers, navigation requests, lists and dictionaries are
// reference counted, factories live in the library's table until it is finalised. Every
// function checks its handle first and answers false (or null, or nothing) for a null one;
// out-parameters are written only on success; strings handed out are new NUL-terminated UTF-8
// blocks of the foundation allocator, which the caller frees with RyMemoryDeallocate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/api.h"

struct RyBrowserFactory;
struct RyBrowser;
struct RyBrowserNavigationRequest;
struct RyBrowserList;
struct RyBrowserDictionary;

typedef RyBrowserFactory *RyBrowserFactoryRef;
typedef RyBrowser *RyBrowserRef;
typedef RyBrowserNavigationRequest *RyBrowserNavigationRequestRef;
typedef RyBrowserList *RyBrowserListRef;
typedef RyBrowserDictionary *RyBrowserDictionaryRef;

enum RyBrowserValueType : int32_t
{
    kRyBrowserValueTypeNone,
    kRyBrowserValueTypeBoolean,
    kRyBrowserValueTypeInteger,
    kRyBrowserValueTypeDouble,
    kRyBrowserValueTypeUTF8String,
    kRyBrowserValueTypeList,
    kRyBrowserValueTypeDictionary,
};

enum RyBrowserNavigationEventType : int32_t
{
    kRyBrowserNavigationEventTypeNavigate,
    kRyBrowserNavigationEventTypeDocumentLoad,
};

enum RyBrowserNavigationState : int32_t
{
    kRyBrowserNavigationStateBegin,
    kRyBrowserNavigationStateComplete,
    kRyBrowserNavigationStateFailed,
    kRyBrowserNavigationStateUnhandled,
};

enum RyBrowserNavigationType : int32_t
{
    kRyBrowserNavigationTypeFollowLink,
    kRyBrowserNavigationTypeSubmitForm,
    kRyBrowserNavigationTypeBackForward,
    kRyBrowserNavigationTypeReload,
    kRyBrowserNavigationTypeResubmitForm,
    kRyBrowserNavigationTypeOther,
};

// What each property is read and written as: boolean unless noted.
enum RyBrowserProperty : int32_t
{
    kRyBrowserPropertyVerticalScrollbarEnabled,
    kRyBrowserPropertyHorizontalScrollbarEnabled,
    kRyBrowserPropertyAllowNewWindows,
    kRyBrowserPropertyEnableContextMenu,
    kRyBrowserPropertyAllowUserInteraction,
    kRyBrowserPropertyIsSecure,           // read only
    kRyBrowserPropertyUrl,                // string, read only
    kRyBrowserPropertyHtmlText,           // string
    kRyBrowserPropertyUserAgent,          // string
    kRyBrowserPropertyJavaScriptHandlers, // string, one handler name a line
    kRyBrowserPropertyiOSDelayRequests,
    kRyBrowserPropertyiOSAllowsInlineMediaPlayback,
    kRyBrowserPropertyiOSMediaPlaybackRequiresUserAction,
    kRyBrowserPropertyiOSAutoFit,
    kRyBrowserPropertyCanGoForward,
    kRyBrowserPropertyCanGoBack,
    kRyBrowserPropertyDataDetectorTypes, // integer
    kRyBrowserPropertyScrollEnabled,
    kRyBrowserPropertyScrollCanBounce,
};

// In pixels of the parent view's client area.
struct RyBrowserRect
{
    int32_t left, top, right, bottom;
};

// False asks the waiting library code to stop waiting.
typedef bool (*RyBrowserWaitFunction)(void);
// Makes a running wait return; callable from any thread.
typedef void (*RyBrowserBreakWaitFunction)(void);
typedef void (*RyBrowserRunloopCallback)(void *context);
typedef bool (*RyBrowserNavigationRequestCallback)(void *context, RyBrowserRef browser,
                                                   RyBrowserNavigationRequestRef request);
// The error is null unless the state is failed.
typedef void (*RyBrowserNavigationCallback)(void *context, RyBrowserRef browser,
                                            RyBrowserNavigationEventType type,
                                            RyBrowserNavigationState state, bool is_frame,
                                            const char *url, const char *error);
// The arguments are borrowed for the call.
typedef void (*RyBrowserJavaScriptCallback)(void *context, RyBrowserRef browser,
                                            const char *handler, RyBrowserListRef arguments);
typedef void (*RyBrowserProgressCallback)(void *context, RyBrowserRef browser, const char *url,
                                          uint32_t progress);

// Working memory of the containers, the run-loop actions and the event records. Installed before
// the library allocates anything, since it does not remember which hook made a block; null puts
// back the C library's malloc, realloc and free. Callable from any thread.
typedef bool (*RyBrowserAllocator)(size_t size, void *&r_block);
typedef bool (*RyBrowserReallocator)(void *block, size_t new_size, void *&r_block);
typedef void (*RyBrowserDeallocator)(void *block);

// Library.
RY_API [[nodiscard]] bool RyBrowserLibraryInitialize(void);
RY_API void RyBrowserLibraryFinalize(void);
RY_API void RyBrowserLibrarySetWaitFunction(RyBrowserWaitFunction wait);
RY_API void RyBrowserLibrarySetBreakWaitFunction(RyBrowserBreakWaitFunction break_wait);
RY_API bool RyBrowserLibraryGetRunloopCallback(RyBrowserRunloopCallback &r_callback,
                                               void *&r_context);
RY_API void RyBrowserLibrarySetAllocator(RyBrowserAllocator allocator);
RY_API void RyBrowserLibrarySetReallocator(RyBrowserReallocator reallocator);
RY_API void RyBrowserLibrarySetDeallocator(RyBrowserDeallocator deallocator);

// Factories. A null, empty or "default" id takes the first factory that can be made.
RY_API [[nodiscard]] bool RyBrowserFactoryGet(const char *id, RyBrowserFactoryRef &r_factory);
// The display is what the platform's screen connects to (null: the default one); the parent
// view is the native window the view goes into.
RY_API [[nodiscard]] bool RyBrowserFactoryCreateBrowser(RyBrowserFactoryRef factory, void *display,
                                                        void *parent_view, RyBrowserRef &r_browser);

// Browsers.
RY_API RyBrowserRef RyBrowserRetain(RyBrowserRef browser);
RY_API void RyBrowserRelease(RyBrowserRef browser);
RY_API [[nodiscard]] bool
RyBrowserSetNavigationRequestHandler(RyBrowserRef browser,
                                     RyBrowserNavigationRequestCallback callback, void *context);
RY_API [[nodiscard]] bool RyBrowserSetNavigationHandler(RyBrowserRef browser,
                                                        RyBrowserNavigationCallback callback,
                                                        void *context);
RY_API [[nodiscard]] bool RyBrowserSetJavaScriptHandler(RyBrowserRef browser,
                                                        RyBrowserJavaScriptCallback callback,
                                                        void *context);
RY_API [[nodiscard]] bool RyBrowserSetProgressHandler(RyBrowserRef browser,
                                                      RyBrowserProgressCallback callback,
                                                      void *context);
RY_API [[nodiscard]] bool RyBrowserGetNativeLayer(RyBrowserRef browser, void *&r_layer);
// These two keep C++ names: their rectangle crosses by reference.
[[gnu::visibility("default")]] [[nodiscard]] bool RyBrowserGetRect(RyBrowserRef browser,
                                                                   RyBrowserRect &r_rect);
[[gnu::visibility("default")]] [[nodiscard]] bool RyBrowserSetRect(RyBrowserRef browser,
                                                                   const RyBrowserRect &rect);
RY_API [[nodiscard]] bool RyBrowserGetBoolProperty(RyBrowserRef browser, RyBrowserProperty property,
                                                   bool &r_value);
RY_API [[nodiscard]] bool RyBrowserSetBoolProperty(RyBrowserRef browser, RyBrowserProperty property,
                                                   bool value);
RY_API [[nodiscard]] bool RyBrowserGetStringProperty(RyBrowserRef browser,
                                                     RyBrowserProperty property, char *&r_value);
RY_API [[nodiscard]] bool RyBrowserSetStringProperty(RyBrowserRef browser,
                                                     RyBrowserProperty property, const char *value);
RY_API [[nodiscard]] bool RyBrowserGetIntegerProperty(RyBrowserRef browser,
                                                      RyBrowserProperty property, int32_t &r_value);
RY_API [[nodiscard]] bool RyBrowserSetIntegerProperty(RyBrowserRef browser,
                                                      RyBrowserProperty property, int32_t value);
RY_API [[nodiscard]] bool RyBrowserGoBack(RyBrowserRef browser);
RY_API [[nodiscard]] bool RyBrowserGoForward(RyBrowserRef browser);
RY_API [[nodiscard]] bool RyBrowserGoToURL(RyBrowserRef browser, const char *url);
RY_API [[nodiscard]] bool RyBrowserLoadHTMLText(RyBrowserRef browser, const char *html,
                                                const char *base_url);
RY_API [[nodiscard]] bool RyBrowserStopLoading(RyBrowserRef browser);
RY_API [[nodiscard]] bool RyBrowserReload(RyBrowserRef browser);
RY_API [[nodiscard]] bool RyBrowserEvaluateJavaScript(RyBrowserRef browser, const char *script,
                                                      char *&r_result);

// Navigation requests, held for the host's decision.
RY_API RyBrowserNavigationRequestRef
RyBrowserNavigationRequestRetain(RyBrowserNavigationRequestRef request);
RY_API void RyBrowserNavigationRequestRelease(RyBrowserNavigationRequestRef request);
RY_API [[nodiscard]] bool RyBrowserNavigationRequestGetURL(RyBrowserNavigationRequestRef request,
                                                           char *&r_url);
RY_API [[nodiscard]] bool RyBrowserNavigationRequestIsFrame(RyBrowserNavigationRequestRef request,
                                                            bool &r_is_frame);
RY_API [[nodiscard]] bool
RyBrowserNavigationRequestGetNavigationType(RyBrowserNavigationRequestRef request,
                                            RyBrowserNavigationType &r_type);
RY_API [[nodiscard]] bool RyBrowserNavigationRequestContinue(RyBrowserNavigationRequestRef request);
RY_API [[nodiscard]] bool RyBrowserNavigationRequestCancel(RyBrowserNavigationRequestRef request);

// Lists: elements from 0; setting never grows a list, appending does; reads succeed only on the
// element's own type; strings read are new copies, containers read are borrowed.
RY_API [[nodiscard]] bool RyBrowserListCreate(RyBrowserListRef &r_list, uint32_t size);
RY_API RyBrowserListRef RyBrowserListRetain(RyBrowserListRef list);
RY_API void RyBrowserListRelease(RyBrowserListRef list);
RY_API [[nodiscard]] bool RyBrowserListGetSize(RyBrowserListRef list, uint32_t &r_size);
RY_API [[nodiscard]] bool RyBrowserListGetType(RyBrowserListRef list, uint32_t index,
                                               RyBrowserValueType &r_type);
RY_API [[nodiscard]] bool RyBrowserListSetBoolean(RyBrowserListRef list, uint32_t index,
                                                  bool value);
RY_API [[nodiscard]] bool RyBrowserListSetInteger(RyBrowserListRef list, uint32_t index,
                                                  int32_t value);
RY_API [[nodiscard]] bool RyBrowserListSetDouble(RyBrowserListRef list, uint32_t index,
                                                 double value);
RY_API [[nodiscard]] bool RyBrowserListSetUTF8String(RyBrowserListRef list, uint32_t index,
                                                     const char *value);
RY_API [[nodiscard]] bool RyBrowserListSetList(RyBrowserListRef list, uint32_t index,
                                               RyBrowserListRef value);
RY_API [[nodiscard]] bool RyBrowserListSetDictionary(RyBrowserListRef list, uint32_t index,
                                                     RyBrowserDictionaryRef value);
RY_API [[nodiscard]] bool RyBrowserListAppendBoolean(RyBrowserListRef list, bool value);
RY_API [[nodiscard]] bool RyBrowserListAppendInteger(RyBrowserListRef list, int32_t value);
RY_API [[nodiscard]] bool RyBrowserListAppendDouble(RyBrowserListRef list, double value);
RY_API [[nodiscard]] bool RyBrowserListAppendUTF8String(RyBrowserListRef list, const char *value);
RY_API [[nodiscard]] bool RyBrowserListAppendList(RyBrowserListRef list, RyBrowserListRef value);
RY_API [[nodiscard]] bool RyBrowserListAppendDictionary(RyBrowserListRef list,
                                                        RyBrowserDictionaryRef value);
RY_API [[nodiscard]] bool RyBrowserListGetBoolean(RyBrowserListRef list, uint32_t index,
                                                  bool &r_value);
RY_API [[nodiscard]] bool RyBrowserListGetInteger(RyBrowserListRef list, uint32_t index,
                                                  int32_t &r_value);
RY_API [[nodiscard]] bool RyBrowserListGetDouble(RyBrowserListRef list, uint32_t index,
                                                 double &r_value);
RY_API [[nodiscard]] bool RyBrowserListGetUTF8String(RyBrowserListRef list, uint32_t index,
                                                     char *&r_value);
RY_API [[nodiscard]] bool RyBrowserListGetList(RyBrowserListRef list, uint32_t index,
                                               RyBrowserListRef &r_value);
RY_API [[nodiscard]] bool RyBrowserListGetDictionary(RyBrowserListRef list, uint32_t index,
                                                     RyBrowserDictionaryRef &r_value);

// Dictionaries: keys unique under caseless ASCII comparison, the first spelling kept, in
// insertion order.
RY_API [[nodiscard]] bool RyBrowserDictionaryCreate(RyBrowserDictionaryRef &r_dictionary,
                                                    uint32_t capacity);
RY_API RyBrowserDictionaryRef RyBrowserDictionaryRetain(RyBrowserDictionaryRef dictionary);
RY_API void RyBrowserDictionaryRelease(RyBrowserDictionaryRef dictionary);
RY_API [[nodiscard]] bool RyBrowserDictionaryGetKeyCount(RyBrowserDictionaryRef dictionary,
                                                         uint32_t &r_count);
// Borrowed: valid until the dictionary next changes.
RY_API [[nodiscard]] bool RyBrowserDictionaryGetKeys(RyBrowserDictionaryRef dictionary,
                                                     char **&r_keys, uint32_t &r_count);
RY_API [[nodiscard]] bool RyBrowserDictionaryGetKey(RyBrowserDictionaryRef dictionary,
                                                    uint32_t index, char *&r_key);
RY_API [[nodiscard]] bool RyBrowserDictionaryGetType(RyBrowserDictionaryRef dictionary,
                                                     const char *key, RyBrowserValueType &r_type);
RY_API [[nodiscard]] bool RyBrowserDictionarySetBoolean(RyBrowserDictionaryRef dictionary,
                                                        const char *key, bool value);
RY_API [[nodiscard]] bool RyBrowserDictionarySetInteger(RyBrowserDictionaryRef dictionary,
                                                        const char *key, int32_t value);
RY_API [[nodiscard]] bool RyBrowserDictionarySetDouble(RyBrowserDictionaryRef dictionary,
                                                       const char *key, double value);
RY_API [[nodiscard]] bool RyBrowserDictionarySetUTF8String(RyBrowserDictionaryRef dictionary,
                                                           const char *key, const char *value);
RY_API [[nodiscard]] bool RyBrowserDictionarySetList(RyBrowserDictionaryRef dictionary,
                                                     const char *key, RyBrowserListRef value);
RY_API [[nodiscard]] bool RyBrowserDictionarySetDictionary(RyBrowserDictionaryRef dictionary,
                                                           const char *key,
                                                           RyBrowserDictionaryRef value);
RY_API [[nodiscard]] bool RyBrowserDictionaryGetBoolean(RyBrowserDictionaryRef dictionary,
                                                        const char *key, bool &r_value);
RY_API [[nodiscard]] bool RyBrowserDictionaryGetInteger(RyBrowserDictionaryRef dictionary,
                                                        const char *key, int32_t &r_value);
RY_API [[nodiscard]] bool RyBrowserDictionaryGetDouble(RyBrowserDictionaryRef dictionary,
                                                       const char *key, double &r_value);
RY_API [[nodiscard]] bool RyBrowserDictionaryGetUTF8String(RyBrowserDictionaryRef dictionary,
                                                           const char *key, char *&r_value);
RY_API [[nodiscard]] bool RyBrowserDictionaryGetList(RyBrowserDictionaryRef dictionary,
                                                     const char *key, RyBrowserListRef &r_value);
RY_API [[nodiscard]] bool RyBrowserDictionaryGetDictionary(RyBrowserDictionaryRef dictionary,
                                                           const char *key,
                                                           RyBrowserDictionaryRef &r_value);
