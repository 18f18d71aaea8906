// The installer's verbs of the "_internal" command: each a statement that parses its own
// arguments and runs one installer command. The "_internal" statement finds a verb in
// RyInstallerInternalVerbs (before its own), builds the statement and lets it parse and run.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "script/node_parts.h"
#include "statements/language/internal_command.h"

constexpr uint32_t kRyInstallerInternalVerbCount = 20;
extern const RyInternalVerb RyInstallerInternalVerbs[kRyInstallerInternalVerbCount];
// Makes these the verbs "_internal" looks up first; once, before anything is parsed.
void RyInstallerInstallInternalVerbs();
// The verb of the first word and, when it is given and a verb of two words matches, the second
// one; words match exactly, case included. Null when none matches.
const RyInternalVerb *RyInstallerFindInternalVerb(RyStringRef first, RyStringRef second);

class RyInternalPayloadOpen : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_path;
};

class RyInternalPayloadClose : public RyStatement
{
  public:
    void Exec(RyExecContext &context) override;
};

class RyInternalPayloadList : public RyStatement
{
  public:
    void Exec(RyExecContext &context) override;
};

class RyInternalPayloadDescribe : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_item;
};

class RyInternalPayloadExtract : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_item, m_file;
};

// "payload install" with one expression: lines of an item, a tab and the file it goes to.
class RyInternalPayloadInstall : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_list;
};

class RyInternalPayloadPatch : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_item, m_base, m_file;
};

// "install files <target>[, <force>]", "install remove <target>[, <force>]" and "install verify
// <target>": a whole install, uninstall or check of the target (install_transaction.h). "the
// result" is empty when it succeeded, else the exit code, a tab and why; "it" is the files,
// bytes and absolute target separated by tabs, then one line for each note.
class RyInternalInstallFiles : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  protected:
    RyExpressionSlot m_target, m_force;
};

class RyInternalInstallRemove : public RyInternalInstallFiles
{
  public:
    void Exec(RyExecContext &context) override;
};

class RyInternalInstallVerify : public RyInternalInstallFiles
{
  public:
    void Exec(RyExecContext &context) override;
};

// "install terminal": "the result" is true when standard output is a terminal, for a progress
// bar that is drawn only there.
class RyInternalInstallTerminal : public RyStatement
{
  public:
    void Exec(RyExecContext &context) override;
};

// "install cancel", from a "payloadProgress" handler: the install under way stops at its next
// piece and undoes what it did, as a failed run does, answering exit code 5.
class RyInternalInstallCancel : public RyStatement
{
  public:
    void Exec(RyExecContext &context) override;
};

// "install writable <folder>": "the result" is empty when this user may make files in the
// folder, else the system's reason ("permission denied", "read-only file system").
class RyInternalInstallWritable : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_folder;
};

// The three statements of one argument that answer through "the result"; "listTasksWithModule"
// also puts the id, a tab and the path of each process it lists into "it".
class RyInternalListTasksWithModule : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_module;
};

class RyInternalCanDeleteKey : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_key;
};

class RyInternalCanDeleteFile : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_path;
};

// "_internal syncFile <path>": the result is empty once the file's bytes are on the disk, so
// that a crash can never leave a later rename of it naming missing bytes, or once a folder is
// synced; otherwise "could not sync file".
class RyInternalSyncFile : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_path;
};

// Accepted and ignored; they do not even record their position.
class RyInternalBounce : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &) override { return kRyParseStatusNormal; }
    void Exec(RyExecContext &) override {}
};

class RyInternalBounceCancel : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &) override { return kRyParseStatusNormal; }
    void Exec(RyExecContext &) override {}
};

class RyInternalShowBalloon : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_title, m_message;
};
