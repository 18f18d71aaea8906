#!/usr/bin/env python3
"""The floor checks of tools/check-layering.

Everything comes from data, never from a list kept here: the floors, their folders and their
libraries from the table in CONTRIBUTING.md, the files from git, the targets and their direct
link dependencies from a configure of the project into build/layering. An engine file may
include only files of its own floor or lower; a library, and a test program, may link only
libraries of its floor or lower. The one link group named under the table may reach both ways,
and what still reaches up for now is listed, with a reason, in allowed-includes.txt and
allowed-links.txt beside this script. Those lists can only shrink: an entry that no longer
excuses anything fails the check as well.

    floors.py            check, exit 1 on any violation or stale entry
    floors.py --list     print every upward edge in the allow-lists' format
"""
import fnmatch
import json
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.join(ROOT, "tools", "layering")
BUILD = os.path.join(ROOT, "build", "layering")
ALLOWED = {"includes": os.path.join(HERE, "allowed-includes.txt"),
           "links": os.path.join(HERE, "allowed-links.txt")}

# Folders that are on no floor and need none: the shared test support, the build's own scripts
# and these tools. Any other file outside the table's folders has to be placed first.
UNPLACED_FOLDERS = ("testing/", "cmake/", "tools/")
# Path components whose files set up fixtures as they need and are not engine code.
NOT_ENGINE = re.compile(r"(^|/)(tests|bench|fuzz|generator)/")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TODO = "TODO reason"


class Failure(Exception):
    """A problem that stops the check before it can judge the tree."""


@dataclass
class Floor:
    number: int
    name: str
    folders: list
    libraries: list

    def __str__(self):
        return f'floor {self.number} "{self.name}"'


@dataclass
class Plan:
    """The floor table and its link group."""
    floors: list
    group: tuple = ()  # the two libraries of the link group, or nothing
    by_folder: dict = field(default_factory=dict)
    by_library: dict = field(default_factory=dict)

    def floor_of_path(self, path):
        """The floor of the longest table folder that holds the path, or None."""
        best = None
        for folder, floor in self.by_folder.items():
            if path.startswith(folder) and (best is None or len(folder) > len(best)):
                best = folder
        return self.by_folder[best] if best else None

    def group_floors(self):
        return {self.by_library[library].number for library in self.group}

    def group_allows(self, from_floor, to_floor):
        """Whether the link group lets a file of one floor reach the other's."""
        floors = self.group_floors()
        return from_floor.number in floors and to_floor.number in floors


def backticked(cell):
    return re.findall(r"`([^`]+)`", cell)


def read_plan(root=ROOT):
    path = os.path.join(root, "CONTRIBUTING.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"<!-- floors -->\n(.*?)<!-- /floors -->\n(.*)", text, re.S)
    if not match:
        raise Failure(f"{path}: no floor table between <!-- floors --> and <!-- /floors -->")
    floors = []
    for line in match.group(1).splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 4 or not cells[0].isdigit():
            continue  # the header and its rule
        floors.append(Floor(int(cells[0]), cells[1], backticked(cells[2]), backticked(cells[3])))
    if not floors:
        raise Failure(f"{path}: the floor table has no rows")
    plan = Plan(floors)
    for floor in floors:
        for folder in floor.folders:
            if not folder.endswith("/") or folder in plan.by_folder:
                raise Failure(f"{path}: folder `{folder}` must end in / and be on one floor")
            plan.by_folder[folder] = floor
        for library in floor.libraries:
            if library in plan.by_library:
                raise Failure(f"{path}: library `{library}` is on two floors")
            plan.by_library[library] = floor
    rest = match.group(2).lstrip("\n")
    if rest.startswith("The one link group"):
        group = re.match(r"The one link group: `([^`]+)` and `([^`]+)`", rest)
        if not group:
            raise Failure(f"{path}: write the link group as "
                          "\"The one link group: `ry_a` and `ry_b`\"")
        unknown = [library for library in group.groups() if library not in plan.by_library]
        if unknown:
            raise Failure(f"{path}: the link group names {', '.join(unknown)}, "
                          "which the floor table does not")
        plan.group = group.groups()
    return plan


# --- Includes ----------------------------------------------------------------------------------

@dataclass
class Include:
    source: str
    line: int
    target: str
    from_floor: Floor
    to_floor: Floor

    def key(self):
        return (self.source, self.target)

    def describe(self):
        return (f'{self.source}:{self.line}: #include "{self.target}"  '
                f"({self.from_floor} -> {self.to_floor})")


def engine_files(root=ROOT):
    listed = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard", "--",
         "*.cpp", "*.h", "*.inc"],
        cwd=root, check=True, capture_output=True, text=True).stdout.split("\0")
    return sorted(path for path in set(listed) if path
                  if not NOT_ENGINE.search(path) and os.path.isfile(os.path.join(root, path)))


def scan_includes(plan, root=ROOT):
    """Every include that reaches a higher floor, and the files on no floor.

    Also answers every include of the tree between table folders, so that a stale allow-list
    entry can say whether its include is gone or merely no longer reaches up."""
    upward, unplaced, present = [], [], set()
    for path in engine_files(root):
        floor = plan.floor_of_path(path)
        if floor is None:
            if not path.startswith(UNPLACED_FOLDERS):
                unplaced.append(path)
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                included = match.group(1)
                to_floor = plan.floor_of_path(included)
                if to_floor is None:
                    continue
                present.add((path, included))
                if to_floor.number > floor.number and not plan.group_allows(floor, to_floor):
                    upward.append(Include(path, number, included, floor, to_floor))
    return upward, unplaced, present


# --- Links -------------------------------------------------------------------------------------

@dataclass
class Target:
    name: str
    type: str
    source: str  # its source folder, relative to the root, "" for the root itself
    deps: set = field(default_factory=set)  # direct link dependencies that are project targets
    maker: str = ""  # ry_add_library, ry_add_test or ry_add_fuzz when one of them made it


@dataclass
class Link:
    target: str
    library: str
    what: str  # what the target is and where it stands
    to_floor: object  # the library's floor, or None when it is on no floor

    def key(self):
        return (self.target, self.library)

    def describe(self):
        where = str(self.to_floor) if self.to_floor else "no floor"
        return f"{self.target} -> {self.library}  ({self.what} -> {where})"


MAKERS = ("ry_add_library", "ry_add_test", "ry_add_fuzz")


def configure(root=ROOT, build=BUILD):
    """Configures the project into the scratch build, reusing it when it is there, and answers
    its targets by name. Only the configure runs: nothing is built."""
    query = os.path.join(build, ".cmake", "api", "v1", "query", "codemodel-v2")
    os.makedirs(os.path.dirname(query), exist_ok=True)
    open(query, "a").close()
    command = ["cmake", "-S", root, "-B", build, "-Wno-dev",
               "-DCMAKE_BUILD_TYPE=Debug", "-DRY_TESTS=ON", "-DRY_BENCH=OFF", "-DRY_FUZZ=OFF",
               "-DRY_SANITIZE=OFF", "-DRY_TSAN=OFF", "-DRY_WERROR=OFF",
               "-DCMAKE_PROJECT_INCLUDE=" + os.path.join(HERE, "targets.cmake")]
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        command += ["-G", "Ninja"]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("configuring the link graph failed:\n" + done.stdout + done.stderr)
    return read_targets(build)


def link_items(items, names):
    """The project targets that a raw LINK_LIBRARIES or INTERFACE_LINK_LIBRARIES value names.

    Generator expressions are read through, whatever their condition ($<LINK_ONLY:x>,
    $<LINK_LIBRARY:WHOLE_ARCHIVE,x>): a dependency under any condition is one."""
    return {word for word in re.split(r"[$<>:,;\s]+", items) if word in names}


def read_targets(build=BUILD):
    targets = {}
    with open(os.path.join(build, "layering-targets.txt"), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for name, kind, source, _, _ in rows:
        targets[name] = Target(name, kind, "" if source == "." else source + "/")
    for name, _, _, link, interface in rows:
        targets[name].deps = link_items(link + ";" + interface, targets) - {name}
    for name, maker in read_makers(build).items():
        if name in targets:
            targets[name].maker = maker
    return targets


def read_makers(build):
    """Which of our CMake functions declared each target, from the File API's backtraces."""
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    indexes = [name for name in os.listdir(reply) if name.startswith("index-")]
    if not indexes:
        raise Failure(f"the configure of {build} left no CMake File API reply")
    index = max(indexes)
    with open(os.path.join(reply, index), encoding="utf-8") as f:
        codemodel_file = json.load(f)["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, codemodel_file), encoding="utf-8") as f:
        codemodel = json.load(f)
    makers = {}
    for entry in codemodel["configurations"][0]["targets"]:
        with open(os.path.join(reply, entry["jsonFile"]), encoding="utf-8") as f:
            target = json.load(f)
        graph = target.get("backtraceGraph", {})
        node = target.get("backtrace")
        while node is not None:
            step = graph["nodes"][node]
            command = graph["commands"][step["command"]] if "command" in step else ""
            if command in MAKERS:
                makers[target["name"]] = command
                break
            node = step.get("parent")
    return makers


def is_test(target):
    return target.type == "EXECUTABLE" and (
        target.maker == "ry_add_test" or
        (target.maker == "ry_add_fuzz" and fnmatch.fnmatch(target.name, "fuzz_*_replay")))


def check_links(plan, targets):
    """Every link that reaches a higher floor, and the targets the table cannot place."""
    problems = []
    for library, floor in plan.by_library.items():
        target = targets.get(library)
        if target is None:
            problems.append(f"the floor table names {library}, which no CMakeLists.txt declares")
            continue
        home = plan.floor_of_path(target.source)
        if home is not floor:
            problems.append(f"{library} is declared in {target.source or './'}"
                            f" ({home or 'on no floor'}), but the floor table puts it on {floor}")

    def floor_of(target):
        return plan.by_library.get(target.name) or plan.floor_of_path(target.source)

    upward = []
    for target in sorted(targets.values(), key=lambda t: t.name):
        test = is_test(target)
        if not test and target.name not in plan.by_library and target.maker != "ry_add_library":
            continue
        floor = floor_of(target)
        declared = f"{target.source or './'}CMakeLists.txt"
        if floor is None:
            problems.append(f"{target.name}, declared in {declared}, is on no floor: "
                            "add its folder to the floor table")
            continue
        what = f"a test in {target.source} on {floor}" if test else str(floor)
        for name in sorted(target.deps):
            dep = targets[name]
            if test and dep.source.startswith("testing/"):
                continue  # the shared test support
            to_floor = floor_of(dep)
            if to_floor is not None and to_floor.number <= floor.number:
                continue
            if to_floor is not None and name in plan.group and plan.group_allows(floor, to_floor):
                continue
            upward.append(Link(target.name, name, what, to_floor))
    return upward, problems


# --- The allow-lists ---------------------------------------------------------------------------

ENTRY = re.compile(r"^(\S+)\s*->\s*(\S+)\s*(?:#\s*(.*?))?\s*$")


def read_allowed(path):
    """The entries of an allow-list, {(from, to): (reason, line number)}, and its format errors."""
    entries, errors = {}, []
    if not os.path.exists(path):
        return entries, errors
    name = os.path.relpath(path, ROOT)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            match = ENTRY.match(line)
            if not match:
                errors.append(f"{name}:{number}: write entries as `from -> to  # reason`")
                continue
            key, reason = (match.group(1), match.group(2)), match.group(3) or ""
            if not reason or reason.startswith("TODO"):
                errors.append(f"{name}:{number}: {key[0]} -> {key[1]} needs a one-line reason")
            if key in entries:
                errors.append(f"{name}:{number}: {key[0]} -> {key[1]} is listed twice")
            entries[key] = (reason, number)
    return entries, errors


def judge(kind, upward, present):
    """Checks one kind of edge against its allow-list: the messages of the edges it does not
    excuse, and of its entries that no longer excuse anything."""
    entries, errors = read_allowed(ALLOWED[kind])
    name = os.path.relpath(ALLOWED[kind], ROOT)
    found = {edge.key() for edge in upward}
    violations = [edge.describe() for edge in upward if edge.key() not in entries]
    stale = []
    for key, (_, number) in sorted(entries.items(), key=lambda item: item[1][1]):
        if key in found:
            continue
        why = ("no longer exists" if key not in present else
               "needs no entry: it reaches no higher floor, or the link group allows it")
        stale.append(f"{name}:{number}: {key[0]} -> {key[1]} {why}; remove the entry")
    return violations, errors + stale


def allowed_lines(upward, kind):
    """The allow-list lines of the upward edges, with the reason the list gives them today."""
    entries, _ = read_allowed(ALLOWED[kind])
    lines = set()
    for edge in upward:
        reason = entries.get(edge.key(), (TODO,))[0] or TODO
        lines.add(f"{edge.key()[0]} -> {edge.key()[1]}  # {reason}")
    return sorted(lines)


def main(argv):
    listing = argv[:1] == ["--list"]
    kinds = argv[1:] if listing else []
    if (argv and not listing) or any(kind not in ALLOWED for kind in kinds):
        print("usage: tools/check-layering [--list [includes] [links]]", file=sys.stderr)
        return 2
    try:
        plan = read_plan()
        includes, unplaced, present_includes = scan_includes(plan)
        targets = configure()
        links, link_problems = check_links(plan, targets)
    except Failure as failure:
        print(f"layering: {failure}", file=sys.stderr)
        return 1
    if listing:
        for kind, upward in (("includes", includes), ("links", links)):
            if kind in (kinds or ALLOWED):
                print(f"# {os.path.basename(ALLOWED[kind])}")
                print("".join(line + "\n" for line in allowed_lines(upward, kind)), end="")
        # No list can excuse these; they are named so that a seeding does not hide them.
        for message in [f"{path} is on no floor" for path in unplaced] + link_problems:
            print(f"layering: {message}", file=sys.stderr)
        return 0

    present_links = {(t.name, dep) for t in targets.values() for dep in t.deps}
    include_violations, include_list = judge("includes", includes, present_includes)
    link_violations, link_list = judge("links", links, present_links)
    sections = [
        ("files on no floor (add their folder to the floor table in CONTRIBUTING.md)", unplaced),
        ("includes of a higher floor", include_violations),
        ("links to a higher floor", link_violations),
        ("the floor table and the build disagree", link_problems),
        ("the allow-lists", include_list + link_list),
    ]
    failed = False
    for title, messages in sections:
        if messages:
            failed = True
            print(f"layering: {title}:", file=sys.stderr)
            for message in messages:
                print(f"  {message}", file=sys.stderr)
    if include_violations or link_violations:
        print("layering: reach the higher floor through a hook or move the code; an edge that "
              "must stay for now goes into tools/layering/allowed-*.txt with a one-line reason "
              "(tools/check-layering --list prints them all)", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
