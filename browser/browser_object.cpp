// The abstract view's handler slots and its default event operations, which pass each event
// to the handler of its kind when one is set.
#include "browser/browser_object.h"

#include "browser/values.h"
#include "foundation/values/memory.h"

namespace
{

// Holds the four handler slots of a view and forwards each event to the matching one, dropping the
// event when the slot is empty. All slot changes, including the clearing in the destructor, go
// through Replace, so a view owns exactly one reference to each handler it holds. Implementations
// raise events by calling the On operations, which they may also override. The navigation request
// kept here owns its copy of the URL.
template <typename Handler> void Replace(Handler *&x_slot, Handler *handler)
{
    // Retaining first matters when the same handler is set again: a count of 1 goes to 2 and back
    // to 1, whereas releasing first would destroy the handler about to be stored.
    if (handler != nullptr) handler->Retain();
    Handler *old = x_slot;
    // The slot is switched before the old handler is released, so code run by that handler's
    // destructor finds the new one in place.
    x_slot = handler;
    if (old != nullptr) old->Release();
}

} // namespace

RyBrowser::~RyBrowser()
{
    // The cast gives the template a handler type to deduce, which a bare nullptr cannot.
    Replace(m_navigation_request, static_cast<RyBrowserNavigationRequestHandler *>(nullptr));
    Replace(m_navigation, static_cast<RyBrowserNavigationHandler *>(nullptr));
    Replace(m_javascript, static_cast<RyBrowserJavaScriptHandler *>(nullptr));
    Replace(m_progress, static_cast<RyBrowserProgressHandler *>(nullptr));
}

void RyBrowser::SetNavigationRequestHandler(RyBrowserNavigationRequestHandler *handler)
{
    Replace(m_navigation_request, handler);
}

void RyBrowser::SetNavigationHandler(RyBrowserNavigationHandler *handler)
{
    Replace(m_navigation, handler);
}

void RyBrowser::SetJavaScriptHandler(RyBrowserJavaScriptHandler *handler)
{
    Replace(m_javascript, handler);
}

void RyBrowser::SetProgressHandler(RyBrowserProgressHandler *handler)
{
    Replace(m_progress, handler);
}

bool RyBrowser::OnNavigationRequest(RyBrowserNavigationRequest *request)
{
    // With no handler the answer is false, the same as from a handler that returns false.
    return m_navigation_request != nullptr &&
           m_navigation_request->OnNavigationRequest(this, request);
}

void RyBrowser::OnNavigationBegin(bool is_frame, const char *url)
{
    if (m_navigation != nullptr) m_navigation->OnNavigationBegin(this, is_frame, url);
}

void RyBrowser::OnNavigationComplete(bool is_frame, const char *url)
{
    if (m_navigation != nullptr) m_navigation->OnNavigationComplete(this, is_frame, url);
}

void RyBrowser::OnNavigationFailed(bool is_frame, const char *url, const char *error)
{
    if (m_navigation != nullptr) m_navigation->OnNavigationFailed(this, is_frame, url, error);
}

void RyBrowser::OnDocumentLoadBegin(bool is_frame, const char *url)
{
    if (m_navigation != nullptr) m_navigation->OnDocumentLoadBegin(this, is_frame, url);
}

void RyBrowser::OnDocumentLoadComplete(bool is_frame, const char *url)
{
    if (m_navigation != nullptr) m_navigation->OnDocumentLoadComplete(this, is_frame, url);
}

void RyBrowser::OnDocumentLoadFailed(bool is_frame, const char *url, const char *error)
{
    if (m_navigation != nullptr) m_navigation->OnDocumentLoadFailed(this, is_frame, url, error);
}

void RyBrowser::OnNavigationRequestUnhandled(bool is_frame, const char *url)
{
    // Goes to the navigation handler, not to the request handler, although it concerns a request.
    if (m_navigation != nullptr) m_navigation->OnNavigationRequestUnhandled(this, is_frame, url);
}

void RyBrowser::OnJavaScriptCall(const char *handler, RyBrowserList *arguments)
{
    // The argument list is passed on without taking a reference, so a handler that keeps it must
    // retain it.
    if (m_javascript != nullptr) m_javascript->OnJavaScriptCall(this, handler, arguments);
}

void RyBrowser::OnProgressChanged(const char *url, uint32_t progress)
{
    if (m_progress != nullptr) m_progress->OnProgressChanged(this, url, progress);
}

RyBrowserNavigationRequest::~RyBrowserNavigationRequest()
{
    // Pointers obtained from GetURL end with the request.
    RyMemoryDeallocate(m_url);
}

bool RyBrowserNavigationRequest::Initialize(const char *url, bool is_frame,
                                            RyBrowserNavigationType type)
{
    char *copy = nullptr;
    // The copy is made before any field changes, so a failure leaves the earlier URL, frame flag
    // and type intact.
    if (!RyBrowserStringCopy(url, copy)) return false;
    // Calling Initialize again replaces the old copy, and pointers from an earlier GetURL become
    // invalid.
    RyMemoryDeallocate(m_url);
    m_url = copy;
    m_is_frame = is_frame;
    m_type = type;
    return true;
}
