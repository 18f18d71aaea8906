// The desktop printer's queues, settings data and jobs.
#include "platform/linux/desktop_printer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "platform/host/host_files.h"
#include "platform/host/host_printing.h"
#include "platform/linux/printer_settings.h"
#include "platform/linux/printing_device.h"
#include "platform/linux/windows_screen.h"

namespace
{

// Null text and a failed conversion both come back as an empty string, so a caller that must tell
// them from empty text has to look at the original as well.
std::string Utf8Of(RyStringRef text)
{
    char *chars = nullptr;
    if (text == nullptr || !RyStringConvertToUTF8String(text, chars)) return {};
    std::string result(chars);
    RyMemoryDeleteArray(chars);
    return result;
}

// Indexed by RyPrinterDuplex in both directions: JobOptions looks up the word for a value, and
// DoSetSettings casts the position of a word back to the value. The order must therefore follow
// the enumeration.
const char *kSides[] = {"one-sided", "two-sided-short-edge", "two-sided-long-edge"};

} // namespace

// The members change only on a match, so a failed lookup keeps the earlier queue and leaves a
// pending default pending.
bool RyDesktopPrinter::SelectQueue(const std::string &name)
{
    HostPrinterQueues queues;
    if (!HostPrinterListQueues(queues)) return false;
    std::string wanted = name.empty() ? queues.default_name : name;
    if (wanted.empty()) return false;
    for (const std::string &queue : queues.names)
        if (strcasecmp(queue.c_str(), wanted.c_str()) == 0)
        {
            // The server's spelling is kept, not the caller's: asking for "laser" where the queue
            // is "Laser" stores "Laser", the name jobs are later submitted under.
            m_queue = queue;
            m_default_pending = false;
            return true;
        }
    return false;
}

void RyDesktopPrinter::ResolveDefault()
{
    if (!m_default_pending) return;
    // Cleared before the lookup, so a reset leads to one attempt at most. If that fails, m_queue
    // stays empty: DoGetName answers an empty name and a device job is refused.
    m_default_pending = false;
    // Only an output still at preview is moved to the device; a file output chosen since the reset
    // stays.
    if (SelectQueue({}) && GetOutputKind() == kRyPrinterOutputPreview)
        (void)SetOutput(kRyPrinterOutputDevice, nullptr);
}

void RyDesktopPrinter::DoReset()
{
    m_queue.clear();
    m_extra_options.clear();
    m_device_block.clear();
    // Asking the server costs a start that never prints: the default waits until it is needed.
    m_default_pending = true;
}

void RyDesktopPrinter::DoFinalize()
{
    m_queue.clear();
    m_extra_options.clear();
    m_device_block.clear();
}

bool RyDesktopPrinter::DoSetName(RyStringRef name)
{
    std::string wanted = Utf8Of(name);
    // Text that is not empty but converts to nothing could not be converted. Without this test
    // SelectQueue would take the empty name as a request for the default queue.
    if (name != nullptr && !RyStringIsEmpty(name) && wanted.empty()) return false;
    if (!SelectQueue(wanted)) return false;
    (void)SetOutput(kRyPrinterOutputDevice, nullptr);
    // The kept options and device block came with settings data for the earlier selection, so they
    // must not follow to the queue just chosen.
    m_extra_options.clear();
    m_device_block.clear();
    return true;
}

bool RyDesktopPrinter::DoSetSettings(RyDataRef settings)
{
    RyPrinterSettings read;
    if (!RyPrinterSettingsRead(RyDataGetBytePtr(settings), RyDataGetLength(settings), read))
        return false;
    // The options are checked before anything changes, so refused data leaves the printer.
    uint32_t copies = GetCopies();
    RyPrinterDuplex duplex = GetDuplex();
    bool collate = GetCollate();
    // Options other than copies, sides and collate gather here in their order, to be handed on
    // unread by JobOptions.
    std::vector<std::pair<std::string, std::string>> extra;
    for (const auto &[name, value] : read.options)
    {
        if (name == "copies")
        {
            char *end = nullptr;
            unsigned long number = std::strtoul(value.c_str(), &end, 10);
            // The whole value must be a number from 1 to 9999: "12x" stops at the x and is
            // refused, as are "0", "10000" and an empty value.
            if (value.empty() || *end != '\0' || number < 1 || number > 9999) return false;
            copies = uint32_t(number);
        }
        else if (name == "sides")
        {
            size_t which = 0;
            // The search ends at the matching position, 2 for "two-sided-long-edge"; an unknown
            // word runs on to 3 and refuses the settings.
            while (which < 3 && value != kSides[which])
                which++;
            if (which == 3) return false;
            duplex = RyPrinterDuplex(which);
        }
        else if (name == "collate")
        {
            if (value != "true" && value != "false") return false;
            collate = value == "true";
        }
        else
            extra.emplace_back(name, value);
    }
    // This is the last step that can refuse the data, so it stands after the parsing and before
    // the setters: an unknown queue leaves copies, duplex and collate untouched.
    if (!SelectQueue(read.name)) return false;
    (void)SetOutput(kRyPrinterOutputDevice, nullptr);
    SetCopies(copies);
    SetDuplex(duplex);
    SetCollate(collate);
    m_extra_options = std::move(extra);
    m_device_block = std::move(read.device);
    return true;
}

bool RyDesktopPrinter::DoGetName(RyStringRef &r_name)
{
    ResolveDefault();
    return RyStringCreateWithCString(m_queue.c_str(), r_name);
}

std::vector<std::pair<std::string, std::string>> RyDesktopPrinter::JobOptions() const
{
    // A duplex value beyond the table goes out as "one-sided". The extras appended below cannot
    // repeat these three names, since DoSetSettings takes those out first.
    std::vector<std::pair<std::string, std::string>> options = {
        {"copies", std::to_string(GetCopies())},
        {"sides", kSides[GetDuplex() <= kRyPrinterDuplexLongEdge ? GetDuplex() : 0]},
        {"collate", GetCollate() ? "true" : "false"}};
    options.insert(options.end(), m_extra_options.begin(), m_extra_options.end());
    return options;
}

bool RyDesktopPrinter::DoGetSettings(RyDataRef &r_settings)
{
    ResolveDefault();
    // Having no queue is not a failure: the caller gets a reference to the shared empty data.
    if (m_queue.empty())
    {
        r_settings = RyValueRetain(kRyEmptyData);
        return true;
    }
    RyPrinterSettings settings{m_queue, JobOptions(), m_device_block};
    std::string bytes;
    return RyPrinterSettingsWrite(settings, bytes) &&
           RyDataCreateWithBytes(reinterpret_cast<const uint8_t *>(bytes.data()),
                                 uint32_t(bytes.size()), r_settings);
}

RyPrinterDeviceStatus RyDesktopPrinter::DoBeginPrint(const char *title, RyPrinterDevice *&r_device)
{
    r_device = nullptr;
    // This has to precede the look at the output kind, because finding the default queue can turn
    // a preview output into a device one.
    ResolveDefault();
    const char *path = GetOutputFile();
    // An empty m_spool is how DoEndPrint knows a file job, which has nothing to send or delete.
    m_spool.clear();
    if (GetOutputKind() == kRyPrinterOutputDevice)
    {
        if (m_queue.empty()) return kRyPrinterDeviceError;
        // The document waits in a file of our own until it is sent.
        char *spool = nullptr;
        if (!HostFileCreateTemporaryName(spool)) return kRyPrinterDeviceError;
        m_spool = spool;
        std::free(spool);
        path = m_spool.c_str();
    }
    else if (GetOutputKind() != kRyPrinterOutputFile || path == nullptr)
        return kRyPrinterDeviceError;
    m_title = title != nullptr ? title : "";
    double width = GetPaperWidth(), height = GetPaperHeight();
    // Both landscape orientations swap the sides of the paper: 595 by 842 becomes a page 842 wide
    // and 595 high.
    if (GetOrientation() == kRyPrinterLandscape || GetOrientation() == kRyPrinterReverseLandscape)
        std::swap(width, height);
    r_device = RyDocumentDevice::Create(path, width, height, title);
    if (r_device != nullptr) return kRyPrinterDeviceOk;
    // With no device to hand out, the job ends here, so the spool file is removed now.
    if (!m_spool.empty()) (void)HostFileDelete(m_spool.c_str());
    m_spool.clear();
    return kRyPrinterDeviceError;
}

RyPrinterDeviceStatus RyDesktopPrinter::DoEndPrint(RyPrinterDevice *device)
{
    // The cast relies on DoBeginPrint handing out no other kind of device. The document is
    // finished and deleted before its spool file is submitted.
    auto *document = static_cast<RyDocumentDevice *>(device);
    bool done = document->Finish();
    delete document;
    if (!m_spool.empty())
    {
        // Only a document that ended well is sent: a cancelled job reaches no queue.
        HostPrinterOptions options;
        for (const auto &option : JobOptions())
            options.push_back(option);
        done = done &&
               HostPrinterSubmitFile(m_queue.c_str(), m_spool.c_str(), m_title.c_str(), options);
        (void)HostFileDelete(m_spool.c_str());
        m_spool.clear();
    }
    return done ? kRyPrinterDeviceOk : kRyPrinterDeviceError;
}

RyPrinter *RyWindowsScreen::CreatePrinter()
{
    return new (std::nothrow) RyDesktopPrinter;
}

bool RyWindowsScreen::ListPrinters(RyStringRef &r_list)
{
    // When the queues cannot be listed the result is an empty list, not a failure. Names are
    // joined by line feeds with none at the end.
    HostPrinterQueues queues;
    std::string lines;
    if (HostPrinterListQueues(queues))
        for (const std::string &name : queues.names)
            lines += (lines.empty() ? "" : "\n") + name;
    return RyStringCreateWithCString(lines.c_str(), r_list);
}
