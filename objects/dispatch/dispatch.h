// The dispatch root: the one object above every main stack. It owns the main stacks (each with
// its substacks), finds them by name or id, reads and writes stack files, and is the last
// step of the message path.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/strings/string_encoding.h"
#include "objects/object/object.h"

class RyControl;
class RyExternalHandlerList;
class RyFontList;
class RyStack;
struct RyPlatformFont;
struct RyPlatformWindow;

// Stack states the root sets: the stack holds behaviour references still to resolve, and it
// is handling "startUp".
enum : uint32_t
{
    kRyStackStateBehaviorReferences = 0x40000000,
    kRyStackStateStartingUp = 0x20000000,
};

class RyDispatch : public RyObject
{
  public:
    RyDispatch();
    ~RyDispatch() override;

    uint32_t GetType() const override { return kRyTypeNone; }
    const char *GetTypeName() const override { return "dispatch"; }
    RyObject *GetStack() override { return nullptr; }
    // The end of the message path: the recursion check, then the library stacks from the
    // last added and then the back scripts, while each passes or does not handle the message.
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *pass_from) override;

    // The main stacks, in load order.
    RyStack *GetStacks() const;
    RyStack *GetNextStack(RyStack *stack) const;
    bool IsMainStack(RyStack *stack) const;
    // The root owns the stacks it lists; each change flags the stack list as changed.
    void AppendStack(RyStack *stack);
    void RemoveStack(RyStack *stack);
    // The stack becomes the first main stack, and the stacks the old first one owned follow.
    void MakeMainStack(RyStack *stack);
    // The stacks the engine makes for itself (the tool tip, popups) and the stacks buttons
    // build for their menus: found by window like main stacks, never saved or listed. The
    // root neither owns nor deletes them.
    void AppendInternalStack(RyStack *stack);
    void RemoveInternalStack(RyStack *stack);
    bool IsInternalStack(RyStack *stack) const;
    void AppendButtonMenuStack(RyStack *stack);
    void RemoveButtonMenuStack(RyStack *stack);
    bool IsButtonMenuStack(RyStack *stack) const;
    // The stack whose window has the id: the main stacks with their substacks, then the
    // button-menu stacks, then the internal stacks; none for id 0. The second form takes the
    // window as the platform layer names it.
    RyStack *FindStackByWindow(uintptr_t id) const;
    RyStack *FindStackByWindowId(const RyPlatformWindow &window) const;
    // Input from a platform window (input.cpp): to the open menu's stack while a menu
    // is shown, else to the window's stack; nothing for a window no stack owns. The point is in
    // window coordinates; the key text is UTF-8. The key operations answer whether it was taken.
    void MouseMove(const RyPlatformWindow &window, int16_t x, int16_t y);
    void MouseDown(const RyPlatformWindow &window, uint32_t button);
    void MouseUp(const RyPlatformWindow &window, uint32_t button);
    void DoubleDown(const RyPlatformWindow &window, uint32_t button);
    void DoubleUp(const RyPlatformWindow &window, uint32_t button);
    // With Alt down the open stacks show their accelerators, and a key no stack takes goes to
    // the open stacks' button accelerators; a press outside a menu starts with a clean drag
    // state.
    bool KeyDown(const RyPlatformWindow &window, const char *text, uint32_t key);
    bool KeyUp(const RyPlatformWindow &window, const char *text, uint32_t key);
    bool IsShowingAccelerators() const { return m_show_accelerators; }
    void WindowFocusIn(const RyPlatformWindow &window);
    void WindowFocusOut(const RyPlatformWindow &window);
    // A press held far enough from where it began starts a drag from the stack under it
    // (drag_source.cpp): its "dragStart" handler fills the drag board; an empty board starts
    // nothing. The drag runs in the screen with the allowed actions; its source hears
    // "dragEnd" once it is over unless a drop in the engine took the drag.
    void DoDragSource(const RyPlatformWindow &window);
    bool IsDragSource() const { return m_drag_source; }
    // Another program's drag over a window (drag.cpp), its data on the drag board. The enter
    // makes the window's stack the drag's target; each move goes to it as a mouse move, unless
    // the point, the modifiers and the stack are those of the last one, and answers the action
    // ("none" 0, "move" 1, "copy" 2, "link" 4) the handlers left; the leave tells the target the
    // mouse left; the drop sends "dragDrop" to the control the drag is over when the action is
    // not none, and answers the action. Windows no stack owns have no drag.
    void DragEnter(const RyPlatformWindow &window);
    uint32_t DragMove(const RyPlatformWindow &window, int16_t x, int16_t y);
    void DragLeave(const RyPlatformWindow &window);
    uint32_t DragDrop(const RyPlatformWindow &window);
    // Pastes the main clipboard (paste.cpp): its text over the selection of the field with the
    // keyboard focus; else its picture into the image being edited; else, when forced or under
    // the pointer tool, its objects onto the default stack's current card in order (cards join
    // the stack, stacks become main stacks), the last of them the out object. False when
    // nothing was pasted; damaged objects paste none of them.
    bool Paste(bool force, RyObject *&r_out);
    // One step of the wheel, as the key code it reads as, to the control under the mouse in
    // the mouse stack, else to its card.
    static void MouseWheel(uint32_t key);
    // The pointer is over the window: its stack becomes the stack under the mouse and shows
    // its cursor, the stack the mouse left hearing of it first. False when no stack owns the
    // window.
    bool WindowSetCursor(const RyPlatformWindow &window);
    // Whether the pointer is still over the mouse stack's window; when it left without a move
    // telling of it, the stack hears a mouse leave and is the mouse stack no more.
    static bool TrackMouse();
    // The window was moved or resized: its stack takes the window's rectangle.
    void WindowReshape(const RyPlatformWindow &window);
    // Another window uncovered the rectangle (window coordinates): the stack draws what its view
    // shows there again at the next update.
    void WindowExposed(const RyPlatformWindow &window, const RyRectangle &rect);
    // The window was minimised, or shown again (nothing for a stack that is not iconic).
    void WindowIconify(const RyPlatformWindow &window);
    void WindowUniconify(const RyPlatformWindow &window);
    // The user asked to close the window: "closeStackRequest" to the stack's current card,
    // and the stack closes unless a handler took the message without passing it.
    void WindowCloseRequest(const RyPlatformWindow &window);
    // The stack shown as the open menu, or none, and the button whose menu it is.
    void SetMenuStack(RyStack *stack, RyObject *button = nullptr);
    // A menu shown with no stack of its button under it: the button hears the mouse and the
    // keys itself, at points of the screen, until the menu stack is cleared.
    void SetScreenMenuButton(RyControl *button);
    RyControl *GetScreenMenuButton() const;
    void ClearMenuStack();
    RyStack *GetMenuStack() const;
    // Closes the menu of the button recorded with the menu stack; the engine's menu button
    // is let go when it is that button.
    void CloseMenuButtonMenu();
    // The short names of the main stacks, one a line.
    [[nodiscard]] bool GetMainStackNames(RyStringRef &r_names) const;
    // Removes the stack (and its substacks) and deletes it; the home and default stack move
    // to the first main stack when they were this one.
    void DestroyStack(RyStack *stack);
    // A main stack or a substack of one, by name; none for an empty name.
    RyStack *FindStackByName(RyNameRef name) const;
    // A main stack or a substack of one whose alternate id the id is; none for 0 and for ids
    // above 65535.
    RyStack *FindStackById(uint32_t id) const;
    // The first object of the type with the id (or the name) in the files of the main stacks,
    // each main stack before its substacks; null for none. By id, the file of a main stack
    // already searched is passed over.
    RyObject *FindObjectById(uint32_t type, uint32_t id, const RyStack *searched = nullptr) const;
    RyObject *FindObjectByName(uint32_t type, RyNameRef name) const;
    // The same two questions for callers that hold objects rather than stacks (object naming
    // and behaviour resolution, which see only the object base).
    RyObject *FindStackObjectByName(RyNameRef name) const;
    bool ListsMainStack(const RyObject *object) const;

    // A binary stack from the handle: status 0 with no stack when the file has no header,
    // else 0 with the stack or 2 with the message. A failure leaves no stack behind.
    RyIOStatus ReadStackStream(RyStringRef file_name, RyIOHandle *handle, RyObject *owner,
                               RyStack *&r_stack, const char *&r_message);
    // The whole load of one file: binary, else script-only, else imported; the stack is a
    // main stack afterwards (or the loaded one of that name). Failures put their message in
    // the result and answer 2.
    RyIOStatus LoadStackFile(RyStringRef path, RyStringRef name, RyIOHandle *handle,
                             RyStack *&r_stack);
    // With no main stack loaded, a file that is no stack is a script to run without UI: the
    // engine goes faceless and the text becomes the script of a new first main stack,
    // "vurScript", also the home and default stack. 2 when the script does not compile or
    // has no handler (told on standard error).
    RyIOStatus RunScriptFile(RyIOHandle *handle, RyStringRef path, RyStack *&r_stack);
    // Makes the loaded stack a main stack, or hands back the one of that name already loaded
    // (after "reloadStack" when it came from another file).
    RyIOStatus AddLoadedStack(RyStringRef path, RyStack *&x_stack);
    // A stack from text whose first line is script "name" [with behavior "name"]; null when the
    // header does not match or memory runs out.
    RyStack *CreateScriptOnlyStack(const void *bytes, uint32_t length, RyStringEncoding encoding);
    // A stack from bytes in memory, as a url's contents hand them over: binary, else
    // script-only; never run as a script nor imported. It is a main stack afterwards (or the
    // loaded one of that name); null when the bytes hold no stack.
    RyStack *LoadStackFromBytes(const void *bytes, uint32_t length);
    // Loads the first file of the search that can be read: the name as given, its last
    // component, then that component in the folders the mode recorded, in each folder of
    // RYPATH (";"-separated) and of PATH (":"-separated), and in HOME, HOME/stacks and
    // HOME/components. Status 2 with the result untouched when no file is found.
    RyIOStatus SearchAndLoadStack(RyStringRef name, RyStack *&r_stack);
    // As FindStackByName, then the main stacks' stackFiles lists, then a search for the name,
    // then for the name lower-cased with the
    // characters that cannot stand in file names made "_", with ".ry" and then ".vur".
    RyStack *FindOrLoadStackByName(RyNameRef name);
    // The folders the mode's start-up records: current at start-up, and the executable's.
    void SetStartupFolders(RyStringRef startup, RyStringRef executable);

    // The mode's start-up stacks, made the first main stack.
    RyIOStatus LoadStartupStack(RyIOHandle *handle, RyStack *&r_stack);
    RyIOStatus LoadStartupScriptOnlyStack(RyIOHandle *handle, uint32_t byte_count,
                                          RyStack *&r_stack);
    // The behaviours of every main stack still holding behaviour references resolved again,
    // for references to stacks that were loaded after them.
    void ResolvePendingBehaviors();
    // Sends "startUp" to the default stack's current card and answers the default stack. Asked
    // to check for relaunching, it first ends the process with 0 when a running instance takes
    // the command line (CheckRelaunch).
    RyStack *SendStartUp(bool check_relaunch);
    // When the default stack handles "relaunch": true when a running instance took the command
    // line; otherwise this process becomes the running instance and later starts' requests
    // reach the first main stack as "relaunch".
    bool CheckRelaunch();

    // The format a save writes: the requested one (8100 for -1), or 7000 when nothing in the
    // stack needs more.
    static uint32_t ChooseSaveVersion(RyStack *stack, int32_t requested);
    // Saves the stack (its main stack's file for a substack is the caller's choice) under the
    // file name, its own file name when empty: script-only stacks as text, others in the
    // requested version (-1 for the current one) or 7000 when nothing in them needs more.
    // Status 2 with the message in the result when it fails; the old file is then whole.
    RyIOStatus SaveStack(RyStack *stack, RyStringRef file_name, int32_t version);
    // The binary file in that format. The old file is moved to a "~" backup first and comes
    // back from it when any step fails, up to the new file being synced and closed.
    RyIOStatus SaveStackFile(RyStack *stack, RyStringRef file_name, uint32_t version);
    // The script-only text, written to a new file beside the old one, synced and renamed over
    // it, so that the old file stays whole until the new one is; its permissions are kept.
    RyIOStatus SaveScriptOnlyStack(RyStack *stack, RyStringRef file_name);
    // After a failed binary save: closes the handle, and puts the backup back in place of the
    // partly written file (or deletes that file when there was nothing to back up).
    static void RestoreAfterFailedSave(RyIOHandle *handle, RyStringRef file_name,
                                       RyStringRef backup_name);
    // The binary file onto a handle: header, body, end byte; a failure puts "Error writing
    // stack (disk full?)" in the result unless a message is there already.
    RyIOStatus WriteStackStream(RyStack *stack, RyIOHandle *handle, uint32_t version);
    // The text of a script-only stack: a UTF-8 signature, the header line and the script, in
    // the line endings the stack was read with.
    [[nodiscard]] bool ComposeScriptOnlyStack(RyStack *stack, RyDataRef &r_bytes) const;

    // The root's own table: the defaults at the end of property inheritance, none settable.
    const RyPropertyTable *GetPropertyTable() const override;
    // The pixel of a colour slot at the end of inheritance, from the screen's colours.
    static uint32_t GetDefaultPixel(uint32_t slot);
    // The colour names of the end of property inheritance, by slot: "black" or "white".
    static const char *GetDefaultColorName(uint32_t slot);
    // "name:value" stores value under name; fetching answers false when missing or empty.
    [[nodiscard]] bool StoreNamedText(RyStringRef text);
    [[nodiscard]] bool FetchNamedText(RyNameRef name, RyStringRef &r_text) const;
    bool CheckPermission(bool force) const;
    // Whether the stack holds behaviour references still to resolve.
    static bool HoldsBehaviorReferences(RyStack *stack);
    // Loads the external library for the whole engine; false when it does not load.
    bool LoadExternal(RyStringRef name);

    // The platform font of a font request, from the root's list (made on first use); the list
    // keeps it until flushed. Null when none can be made.
    RyPlatformFont *GetPlatformFont(RyNameRef name, const uint16_t *size, uint16_t style,
                                    uint8_t printer);
    // Destroys the list and every platform font in it; the font records that borrowed them are
    // left without one until they ask again.
    void FlushPlatformFonts();
    RyFontList *GetPlatformFontList() const { return m_platform_fonts; }
    // Recomputes the root's font and lets every open main stack recompute its fonts from it
    // with the same force; always true.
    bool ResolveFontOrAdopt(RyFont *font, bool force) override;

  private:
    // The path's step for the engine-wide externals, given the status so far.
    RyExecStatus HandleExternals(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                                 RyExecStatus status, bool &x_passed);

    RyStack *FindMainStack(RyNameRef name) const;
    // The end of a drop (drop.cpp), from the source's side once the platform's drag returns
    // and from the drop's side: "dragDrop" to the control under the drop, the dropped text
    // into a field that takes it (a field's own text moved within it), "dragEnd" once to the
    // source, and a move's dragged text out of the field it came from.
    void CompleteDrop(bool from_source, uint32_t action);
    // "dragEnd" to the drag's source, once; false when it was told already.
    bool SendDragEnd(RyObject &source, RyExecStatus &r_status);

    RyDListNode *m_stacks = nullptr;
    RyDListNode *m_internal_stacks = nullptr;
    RyDListNode *m_button_menu_stacks = nullptr;
    RyObjectHandle *m_menu_stack = nullptr;
    RyObjectHandle *m_menu_button = nullptr;
    bool m_menu_on_screen = false;
    // The stack a drag from another program is over, and its last move's point, modifiers and
    // answer.
    RyObjectHandle *m_drag_target = nullptr;
    bool m_drag_moved = false;
    int16_t m_drag_x = 0, m_drag_y = 0;
    uint16_t m_drag_modifiers = 0;
    uint32_t m_drag_action = 0;
    // Alt is held: every stack draws its buttons' accelerators.
    bool m_show_accelerators = false;
    // A drag begun in one of the engine's windows is in progress, and whether its source has
    // heard "dragEnd" yet.
    bool m_drag_source = false;
    bool m_drag_end_sent = false;
    RyOwned<RyArray> m_named_texts;
    RyOwned<RyString> m_startup_folder;
    RyOwned<RyString> m_executable_folder;
    RyExternalHandlerList *m_externals = nullptr;
    RyFontList *m_platform_fonts = nullptr;
};

// The one root, made by engine initialisation.
extern RyDispatch *RyDispatcher;
// Asked before a stack named by a script is looked for on disk (the stackFiles lists, the search
// path): the runtime library installs the restricted mode's disk check, which records why it
// refuses. Refused, the lookup reads no file and finds no stack; null permits every lookup.
extern bool (*RyDispatchDiskCheck)();
// Set whenever the main-stack list changes.
extern bool RyStackListChanged;
// The button whose menu opened first, while button menus are open.
extern RyObjectHandle *RyMenuButton;
// The thread's stack position recorded at start-up, from which the root measures recursion;
// null until recorded, when the root does not check.
extern char *RyStackBase;

// The library stacks ("start using"), asked after the message path in reverse order.
[[nodiscard]] bool RyLibraryStacksAppend(RyStack *stack);
void RyLibraryStacksRemove(RyStack *stack);
uint32_t RyLibraryStacksCount();
// The live library stacks, the first started first.
void RyLibraryStacksCollect(std::vector<RyStack *> &r_stacks);
