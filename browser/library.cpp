// The library's exported functions over the abstract view, and the factory table. Factories
// start lazily on the first request that names them and live until the library is finalised.
#include "browser/browser_object.h"
#include "browser/values.h"
#include "browser/webkit_factory.h"

namespace
{

// Ended by a row without a name. The one row answers the old id "cef" too, so that stacks
// written for the earlier runtime find a view.
RyBrowserFactoryRow s_factories[] = {
    {"WebKit", "cef", nullptr, RyWebKitBrowserFactoryCreate},
    {nullptr, nullptr, nullptr, nullptr},
};

// Only the letters A to Z change: 'W' (87) becomes 87 - 65 + 97 = 119, which is 'w'. Other bytes,
// those of UTF-8 sequences included, pass as they are, and the locale plays no part.
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A null on either side equals nothing, not even another null, so a row without an alias cannot be
// matched by it.
bool IsEqualCaseless(const char *a, const char *b)
{
    if (a == nullptr || b == nullptr) return false;
    for (;; a++, b++)
    {
        // The difference is tested before the end, so once *a is the terminator *b is one too and
        // neither string is read past its end: "web" against "webkit" stops at '\0' against 'k'.
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
        if (*a == '\0') return true;
    }
}

// The row keeps the created factory and later requests share it. A failed create leaves instance
// null, so the next request tries again.
bool Instantiate(RyBrowserFactoryRow &x_row)
{
    if (x_row.instance != nullptr) return true;
    if (x_row.create == nullptr) return false;
    RyBrowserFactory *factory = nullptr;
    if (!x_row.create(factory)) return false;
    x_row.instance = factory;
    return true;
}

} // namespace

bool RyBrowserLibraryInitialize(void)
{
    return true;
}

// A finalised row is empty again: a second call finds nothing to release, and a later
// RyBrowserFactoryGet creates the factory anew.
void RyBrowserLibraryFinalize(void)
{
    for (RyBrowserFactoryRow *row = s_factories; row->name != nullptr; row++)
        if (row->instance != nullptr)
        {
            RyBrowserFactory *factory = row->instance;
            // The slot is emptied before the release, so the table never points at a factory that
            // may already be gone.
            row->instance = nullptr;
            factory->Release();
        }
}

// The factory is handed out without a Retain: the table's own reference keeps it alive, so the
// pointer is good until RyBrowserLibraryFinalize unless the caller retains it. On false, r_factory
// is left as it was.
bool RyBrowserFactoryGet(const char *id, RyBrowserFactoryRef &r_factory)
{
    // The null test has to come first, since the next one reads *id. With any set, a row that
    // fails to start is passed over and the following one is tried.
    bool any = id == nullptr || *id == '\0' || IsEqualCaseless(id, "default");
    for (RyBrowserFactoryRow *row = s_factories; row->name != nullptr; row++)
    {
        if (!any && !IsEqualCaseless(id, row->name) && !IsEqualCaseless(id, row->alias)) continue;
        if (Instantiate(*row))
        {
            r_factory = row->instance;
            return true;
        }
        // A named row that cannot start ends the search.
        if (!any) return false;
    }
    return false;
}

bool RyBrowserFactoryCreateBrowser(RyBrowserFactoryRef factory, void *display, void *parent_view,
                                   RyBrowserRef &r_browser)
{
    return factory != nullptr && factory->CreateBrowser(display, parent_view, r_browser);
}

// The same handle comes back, null included, so a caller can retain and store it in one
// expression.
RyBrowserRef RyBrowserRetain(RyBrowserRef browser)
{
    if (browser != nullptr) browser->Retain();
    return browser;
}

void RyBrowserRelease(RyBrowserRef browser)
{
    if (browser != nullptr) browser->Release();
}

// Here and in the forwarding functions below, && keeps a null handle from being called through.
// False therefore means either that there is no browser or that the browser itself answered false.
bool RyBrowserGetNativeLayer(RyBrowserRef browser, void *&r_layer)
{
    return browser != nullptr && browser->GetNativeLayer(r_layer);
}

bool RyBrowserGetRect(RyBrowserRef browser, RyBrowserRect &r_rect)
{
    return browser != nullptr && browser->GetRect(r_rect);
}

bool RyBrowserSetRect(RyBrowserRef browser, const RyBrowserRect &rect)
{
    return browser != nullptr && browser->SetRect(rect);
}

bool RyBrowserGetBoolProperty(RyBrowserRef browser, RyBrowserProperty property, bool &r_value)
{
    return browser != nullptr && browser->GetBoolProperty(property, r_value);
}

bool RyBrowserSetBoolProperty(RyBrowserRef browser, RyBrowserProperty property, bool value)
{
    return browser != nullptr && browser->SetBoolProperty(property, value);
}

bool RyBrowserGetStringProperty(RyBrowserRef browser, RyBrowserProperty property, char *&r_value)
{
    return browser != nullptr && browser->GetStringProperty(property, r_value);
}

bool RyBrowserSetStringProperty(RyBrowserRef browser, RyBrowserProperty property, const char *value)
{
    return browser != nullptr && browser->SetStringProperty(property, value);
}

bool RyBrowserGetIntegerProperty(RyBrowserRef browser, RyBrowserProperty property, int32_t &r_value)
{
    return browser != nullptr && browser->GetIntegerProperty(property, r_value);
}

bool RyBrowserSetIntegerProperty(RyBrowserRef browser, RyBrowserProperty property, int32_t value)
{
    return browser != nullptr && browser->SetIntegerProperty(property, value);
}

bool RyBrowserGoBack(RyBrowserRef browser)
{
    return browser != nullptr && browser->GoBack();
}

bool RyBrowserGoForward(RyBrowserRef browser)
{
    return browser != nullptr && browser->GoForward();
}

bool RyBrowserGoToURL(RyBrowserRef browser, const char *url)
{
    return browser != nullptr && browser->GoToURL(url);
}

bool RyBrowserLoadHTMLText(RyBrowserRef browser, const char *html, const char *base_url)
{
    return browser != nullptr && browser->LoadHTMLText(html, base_url);
}

bool RyBrowserStopLoading(RyBrowserRef browser)
{
    return browser != nullptr && browser->StopLoading();
}

bool RyBrowserReload(RyBrowserRef browser)
{
    return browser != nullptr && browser->Reload();
}

bool RyBrowserEvaluateJavaScript(RyBrowserRef browser, const char *script, char *&r_result)
{
    return browser != nullptr && browser->EvaluateJavaScript(script, r_result);
}

RyBrowserNavigationRequestRef
RyBrowserNavigationRequestRetain(RyBrowserNavigationRequestRef request)
{
    if (request != nullptr) request->Retain();
    return request;
}

void RyBrowserNavigationRequestRelease(RyBrowserNavigationRequestRef request)
{
    if (request != nullptr) request->Release();
}

// The request's URL goes out through RyBrowserStringCopy, so the call can also fail for a request
// that is there, when that copy fails.
bool RyBrowserNavigationRequestGetURL(RyBrowserNavigationRequestRef request, char *&r_url)
{
    return request != nullptr && RyBrowserStringCopy(request->GetURL(), r_url);
}

// The answer travels in r_is_frame because the return value only tells whether there was a
// request; for a null one r_is_frame keeps its old value.
bool RyBrowserNavigationRequestIsFrame(RyBrowserNavigationRequestRef request, bool &r_is_frame)
{
    if (request == nullptr) return false;
    r_is_frame = request->IsFrame();
    return true;
}

bool RyBrowserNavigationRequestGetNavigationType(RyBrowserNavigationRequestRef request,
                                                 RyBrowserNavigationType &r_type)
{
    if (request == nullptr) return false;
    r_type = request->GetNavigationType();
    return true;
}

bool RyBrowserNavigationRequestContinue(RyBrowserNavigationRequestRef request)
{
    return request != nullptr && request->Continue();
}

bool RyBrowserNavigationRequestCancel(RyBrowserNavigationRequestRef request)
{
    return request != nullptr && request->Cancel();
}
