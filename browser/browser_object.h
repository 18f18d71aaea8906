// The abstract web view behind RyBrowserRef, its four event handlers and the factories that make
// views. An implementation overrides the operations of its platform and may override the event
// operations to move events where the host expects them.
#pragma once

#include "browser/browser.h"
#include "browser/ref_counted.h"

struct RyBrowserNavigationRequestHandler : RyBrowserRefCounted
{
    virtual bool OnNavigationRequest(RyBrowser *browser, RyBrowserNavigationRequest *request) = 0;
};

struct RyBrowserNavigationHandler : RyBrowserRefCounted
{
    virtual void OnNavigationBegin(RyBrowser *browser, bool is_frame, const char *url) = 0;
    virtual void OnNavigationComplete(RyBrowser *browser, bool is_frame, const char *url) = 0;
    virtual void OnNavigationFailed(RyBrowser *browser, bool is_frame, const char *url,
                                    const char *error) = 0;
    virtual void OnDocumentLoadBegin(RyBrowser *browser, bool is_frame, const char *url) = 0;
    virtual void OnDocumentLoadComplete(RyBrowser *browser, bool is_frame, const char *url) = 0;
    virtual void OnDocumentLoadFailed(RyBrowser *browser, bool is_frame, const char *url,
                                      const char *error) = 0;
    virtual void OnNavigationRequestUnhandled(RyBrowser *browser, bool is_frame,
                                              const char *url) = 0;
};

struct RyBrowserJavaScriptHandler : RyBrowserRefCounted
{
    virtual void OnJavaScriptCall(RyBrowser *browser, const char *handler,
                                  RyBrowserList *arguments) = 0;
};

struct RyBrowserProgressHandler : RyBrowserRefCounted
{
    virtual void OnProgressChanged(RyBrowser *browser, const char *url, uint32_t progress) = 0;
};

struct RyBrowser : RyBrowserRefCounted
{
    ~RyBrowser() override;

    // Each retains the new handler (null allowed) and releases the old one.
    void SetNavigationRequestHandler(RyBrowserNavigationRequestHandler *handler);
    void SetNavigationHandler(RyBrowserNavigationHandler *handler);
    void SetJavaScriptHandler(RyBrowserJavaScriptHandler *handler);
    void SetProgressHandler(RyBrowserProgressHandler *handler);
    RyBrowserNavigationHandler *GetNavigationHandler() const { return m_navigation; }
    RyBrowserJavaScriptHandler *GetJavaScriptHandler() const { return m_javascript; }

    virtual bool GetNativeLayer(void *&r_layer) = 0;
    virtual bool GetRect(RyBrowserRect &r_rect) = 0;
    virtual bool SetRect(const RyBrowserRect &rect) = 0;
    // Getting a property the view does not have succeeds and leaves the out-parameter alone.
    virtual bool GetBoolProperty(RyBrowserProperty property, bool &r_value) = 0;
    virtual bool SetBoolProperty(RyBrowserProperty property, bool value) = 0;
    virtual bool GetStringProperty(RyBrowserProperty property, char *&r_value) = 0;
    virtual bool SetStringProperty(RyBrowserProperty property, const char *value) = 0;
    virtual bool GetIntegerProperty(RyBrowserProperty property, int32_t &r_value) = 0;
    virtual bool SetIntegerProperty(RyBrowserProperty property, int32_t value) = 0;
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual bool GoToURL(const char *url) = 0;
    virtual bool LoadHTMLText(const char *html, const char *base_url) = 0;
    virtual bool StopLoading() = 0;
    virtual bool Reload() = 0;
    virtual bool EvaluateJavaScript(const char *script, char *&r_result) = 0;

    // The events, passed to the handler when one is set.
    virtual bool OnNavigationRequest(RyBrowserNavigationRequest *request);
    virtual void OnNavigationBegin(bool is_frame, const char *url);
    virtual void OnNavigationComplete(bool is_frame, const char *url);
    virtual void OnNavigationFailed(bool is_frame, const char *url, const char *error);
    virtual void OnDocumentLoadBegin(bool is_frame, const char *url);
    virtual void OnDocumentLoadComplete(bool is_frame, const char *url);
    virtual void OnDocumentLoadFailed(bool is_frame, const char *url, const char *error);
    virtual void OnNavigationRequestUnhandled(bool is_frame, const char *url);
    virtual void OnJavaScriptCall(const char *handler, RyBrowserList *arguments);
    virtual void OnProgressChanged(const char *url, uint32_t progress);

  private:
    RyBrowserNavigationRequestHandler *m_navigation_request = nullptr;
    RyBrowserNavigationHandler *m_navigation = nullptr;
    RyBrowserJavaScriptHandler *m_javascript = nullptr;
    RyBrowserProgressHandler *m_progress = nullptr;
};

struct RyBrowserNavigationRequest : RyBrowserRefCounted
{
    ~RyBrowserNavigationRequest() override;
    // False when the URL cannot be copied.
    [[nodiscard]] bool Initialize(const char *url, bool is_frame, RyBrowserNavigationType type);
    const char *GetURL() const { return m_url; }
    bool IsFrame() const { return m_is_frame; }
    RyBrowserNavigationType GetNavigationType() const { return m_type; }
    virtual bool Continue() = 0;
    virtual bool Cancel() = 0;

  private:
    char *m_url = nullptr;
    bool m_is_frame = false;
    RyBrowserNavigationType m_type = kRyBrowserNavigationTypeOther;
};

struct RyBrowserFactory : RyBrowserRefCounted
{
    virtual bool CreateBrowser(void *display, void *parent_view, RyBrowser *&r_browser) = 0;
};

// A row of the factory table: its create function stores a new factory with one reference.
struct RyBrowserFactoryRow
{
    const char *name;
    // Another id that names the row.
    const char *alias;
    RyBrowserFactory *instance;
    bool (*create)(RyBrowserFactory *&r_factory);
};
