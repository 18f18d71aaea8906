// Build-time generator of the syntax node factories from their readable source.
//
//   ry_syntax_node_generator SYNTAX_NODES_TXT KEYWORD_TABLES_TXT OUTPUT_H OUTPUT_CPP
//
// Reads the node source (its format is described at its top) and checks it: every class is
// declared once before its rows, every row names a declared class of its family, every setting
// of a row is one its class declares, every id of a factory's range has exactly one row or is
// listed as having none. Then it checks it against the keyword tables: the command words
// (table 3, type 4), the function words (table 8, type 15) and the operators (table 8, types
// 17 to 20) must be exactly the keywords of the rows with the same ids. It writes the shell
// classes as a header and the creators and the statements' factory tables as C++; start-up
// copies those tables into the language core's (RyStatementsInstall).
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Setting
{
    std::string name;
    std::string value;
};

struct Part
{
    std::string name;
    std::string kind;
};

struct NodeClass
{
    std::string name;
    std::string family;
    std::string header;
    std::string base;
    bool fails = false;
    std::vector<Part> parts;
    std::vector<Setting> settings;
};

struct NodeRow
{
    std::string family;
    unsigned long id = 0;
    std::string class_name;
    std::string argument;
    std::vector<Setting> settings;
    std::vector<std::string> keywords;
};

struct Range
{
    unsigned long first = 0;
    unsigned long last = 0;
    std::set<unsigned long> without_node;
};

const std::map<std::string, std::string> kPartTypes = {
    {"expression", "RyExpressionSlot"}, {"expressions", "RyExpressionArray"},
    {"statements", "RyStatementChain"}, {"chunk", "RyChunkSlot"},
    {"chunks", "RyChunkChain"},         {"parameters", "RyParameterChain"},
    {"numbers", "RyNumberArray"},       {"statement", "RyStatementSlot"},
    {"value", "RyValueSlot"},           {"effects", "RyEffectArgumentList"},
};

const std::map<std::string, std::string> kFamilyOfRow = {
    {"command", "statement"}, {"function", "function"}, {"operator", "operator"}};

std::vector<std::string> Fields(const std::string &line)
{
    std::istringstream stream(line);
    std::vector<std::string> fields;
    std::string field;
    while (stream >> field && field[0] != '#')
        fields.push_back(field);
    return fields;
}

bool Number(const std::string &text, unsigned long &r_value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    r_value = std::stoul(text);
    return true;
}

class Source
{
  public:
    explicit Source(const char *path) : m_path(path) {}

    bool Fail(const std::string &message) const
    {
        std::fprintf(stderr, "%s:%u: %s\n", m_path, m_line, message.c_str());
        return false;
    }

    bool Read()
    {
        std::ifstream input(m_path);
        if (!input) return Fail("cannot be read");
        std::string line;
        while (std::getline(input, line))
        {
            m_line++;
            std::vector<std::string> fields = Fields(line);
            if (fields.empty()) continue;
            bool read;
            if (fields[0] == "include")
                read = fields.size() == 2 ? (includes.push_back(fields[1]), true)
                                          : Fail("expected \"include PATH\"");
            else if (fields[0] == "class")
                read = ReadClass(fields);
            else if (fields[0] == "ids")
                read = ReadRange(fields);
            else if (fields[0] == "none")
                read = ReadNone(fields);
            else if (kFamilyOfRow.count(fields[0]) != 0)
                read = ReadRow(fields);
            else
                read = Fail("unknown line \"" + fields[0] + "\"");
            if (!read) return false;
        }
        return true;
    }

    std::vector<std::string> includes;
    std::vector<NodeClass> classes;
    std::map<std::string, size_t> class_index;
    std::vector<NodeRow> rows;
    std::map<std::string, Range> ranges;

  private:
    bool ReadSetting(const std::string &field, std::vector<Setting> &x_settings) const
    {
        size_t equals = field.find('=');
        Setting setting{field.substr(0, equals), field.substr(equals + 1)};
        unsigned long number;
        if (setting.name.empty() ||
            (setting.value != "true" && setting.value != "false" && !Number(setting.value, number)))
            return Fail("a setting is NAME=true, NAME=false or NAME=NUMBER: " + field);
        x_settings.push_back(setting);
        return true;
    }

    bool ReadClass(const std::vector<std::string> &fields)
    {
        if (fields.size() < 3) return Fail("expected \"class NAME FAMILY ...\"");
        NodeClass node_class;
        node_class.name = fields[1];
        node_class.family = fields[2];
        if (node_class.family != "statement" && node_class.family != "function" &&
            node_class.family != "operator")
            return Fail("a class is a statement, a function or an operator");
        if (class_index.count(node_class.name) != 0)
            return Fail("class " + node_class.name + " is declared twice");
        for (size_t i = 3; i < fields.size(); i++)
        {
            const std::string &field = fields[i];
            if ((field == "header" || field == "base") && i + 1 < fields.size())
                (field == "header" ? node_class.header : node_class.base) = fields[++i];
            else if (field == "fails")
                node_class.fails = true;
            else if (field.find(':') != std::string::npos)
            {
                Part part{field.substr(0, field.find(':')), field.substr(field.find(':') + 1)};
                if (kPartTypes.count(part.kind) == 0) return Fail("unknown part kind: " + field);
                node_class.parts.push_back(part);
            }
            else if (field.find('=') != std::string::npos)
            {
                if (!ReadSetting(field, node_class.settings)) return false;
            }
            else
                return Fail("unknown class field \"" + field + "\"");
        }
        class_index[node_class.name] = classes.size();
        classes.push_back(node_class);
        return true;
    }

    bool ReadRange(const std::vector<std::string> &fields)
    {
        Range range;
        if (fields.size() != 4 || kFamilyOfRow.count(fields[1]) == 0 ||
            !Number(fields[2], range.first) || !Number(fields[3], range.last) || range.first == 0 ||
            range.last < range.first || range.last > 0x7FFF)
            return Fail("expected \"ids FAMILY FIRST LAST\" with 0 < FIRST <= LAST < 32768");
        if (ranges.count(fields[1]) != 0) return Fail("a second range for " + fields[1]);
        ranges[fields[1]] = range;
        return true;
    }

    bool ReadNone(const std::vector<std::string> &fields)
    {
        if (fields.size() < 3 || ranges.count(fields[1]) == 0)
            return Fail("expected \"none FAMILY ID ...\" after the family's range");
        Range &range = ranges[fields[1]];
        for (size_t i = 2; i < fields.size(); i++)
        {
            size_t dash = fields[i].find('-');
            unsigned long first, last;
            if (!Number(fields[i].substr(0, dash), first) ||
                !Number(dash == std::string::npos ? fields[i] : fields[i].substr(dash + 1), last) ||
                last < first)
                return Fail("bad id or id range \"" + fields[i] + "\"");
            for (unsigned long id = first; id <= last; id++)
                range.without_node.insert(id);
        }
        return true;
    }

    bool ReadRow(const std::vector<std::string> &fields)
    {
        NodeRow row;
        row.family = fields[0];
        if (fields.size() < 4 || !Number(fields[1], row.id))
            return Fail("expected \"FAMILY ID CLASS ... : KEYWORD ...\"");
        row.class_name = fields[2];
        auto found = class_index.find(row.class_name);
        if (found == class_index.end())
            return Fail("class " + row.class_name + " is not declared before its rows");
        const NodeClass &node_class = classes[found->second];
        if (node_class.family != kFamilyOfRow.at(row.family))
            return Fail(row.class_name + " is not a " + kFamilyOfRow.at(row.family));
        size_t i = 3;
        for (; i < fields.size() && fields[i] != ":"; i++)
        {
            if (fields[i] == "as" && i + 1 < fields.size())
                row.argument = fields[++i];
            else if (fields[i].find('=') != std::string::npos)
            {
                if (!ReadSetting(fields[i], row.settings)) return false;
                const Setting &setting = row.settings.back();
                bool declared = false;
                for (const Setting &own : node_class.settings)
                    declared = declared || own.name == setting.name;
                if (!declared) return Fail(row.class_name + " has no setting " + setting.name);
            }
            else
                return Fail("unknown row field \"" + fields[i] + "\"");
        }
        if (i == fields.size()) return Fail("a row needs \":\" before its keywords");
        row.keywords.assign(fields.begin() + long(i) + 1, fields.end());
        rows.push_back(row);
        return true;
    }

    const char *m_path;
    unsigned m_line = 0;
};

// The words of the keyword tables that reach the factories, as {family, id} -> words.
using KeywordWords = std::map<std::pair<std::string, unsigned long>, std::multiset<std::string>>;

bool ReadKeywords(const char *path, KeywordWords &r_words)
{
    std::ifstream input(path);
    if (!input)
    {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return false;
    }
    std::string line;
    unsigned long table = 0, type = 0;
    while (std::getline(input, line))
    {
        std::vector<std::string> fields = Fields(line);
        if (fields.size() < 2) continue;
        if (fields[0] == "table" || fields[0] == "type")
        {
            Number(fields[1], fields[0] == "table" ? table : type);
            continue;
        }
        unsigned long id;
        if (!Number(fields[0], id)) continue;
        std::string family;
        if (table == 3 && type == 4) family = "command";
        if (table == 8 && type == 15) family = "function";
        if (table == 8 && type >= 17 && type <= 20) family = "operator";
        if (family.empty()) continue;
        for (size_t i = 1; i < fields.size(); i++)
            r_words[{family, id}].insert(fields[i]);
    }
    return true;
}

std::string Join(const std::multiset<std::string> &words)
{
    std::string text;
    for (const std::string &word : words)
        text += (text.empty() ? "" : " ") + word;
    return text.empty() ? "(none)" : text;
}

bool Check(const Source &source, const KeywordWords &keywords, const char *path)
{
    auto fail = [path](const std::string &message)
    {
        std::fprintf(stderr, "%s: %s\n", path, message.c_str());
        return false;
    };
    std::map<std::pair<std::string, unsigned long>, const NodeRow *> rows;
    for (const NodeRow &row : source.rows)
    {
        auto range = source.ranges.find(row.family);
        if (range == source.ranges.end()) return fail("no id range for " + row.family);
        std::string name = row.family + " " + std::to_string(row.id);
        if (row.id < range->second.first || row.id > range->second.last)
            return fail(name + " is outside its factory's range");
        if (range->second.without_node.count(row.id) != 0)
            return fail(name + " is listed as having no node");
        if (!rows.emplace(std::make_pair(row.family, row.id), &row).second)
            return fail(name + " has two rows");
        std::multiset<std::string> written(row.keywords.begin(), row.keywords.end());
        auto found = keywords.find({row.family, row.id});
        std::multiset<std::string> tabled =
            found == keywords.end() ? std::multiset<std::string>() : found->second;
        if (written != tabled)
            return fail(name + " lists " + Join(written) + " but the keyword tables give " +
                        Join(tabled));
    }
    for (const auto &[family, range] : source.ranges)
        for (unsigned long id = range.first; id <= range.last; id++)
            if (rows.count({family, id}) == 0 && range.without_node.count(id) == 0)
                return fail(family + " " + std::to_string(id) + " has neither a row nor \"none\"");
    for (const auto &[key, words] : keywords)
    {
        if (rows.count(key) != 0) continue;
        auto range = source.ranges.find(key.first);
        bool sent_to_fallback =
            range != source.ranges.end() && range->second.without_node.count(key.second) != 0;
        if (!sent_to_fallback)
            return fail("the keyword tables give " + key.first + " " + std::to_string(key.second) +
                        " (" + Join(words) + ") but no row makes its node");
    }
    return true;
}

std::string CppValue(const std::string &value)
{
    return value == "true" || value == "false" ? value : value + "u";
}

std::string CppType(const std::string &value)
{
    return value == "true" || value == "false" ? "bool" : "uint32_t";
}

std::string BaseOf(const NodeClass &node_class)
{
    if (!node_class.base.empty()) return node_class.base;
    return node_class.family == "statement" ? "RyStatement" : "RyExpression";
}

void WriteShell(std::ostream &out, const NodeClass &node_class)
{
    out << "\nclass " << node_class.name << " : public " << BaseOf(node_class)
        << "\n{\n  public:\n";
    std::vector<Setting> fields;
    std::string precedence;
    for (const Setting &setting : node_class.settings)
    {
        if (setting.name == "precedence")
            precedence = setting.value;
        else
            fields.push_back(setting);
    }
    if (!precedence.empty())
        out << "    " << node_class.name << "() { SetPrecedence(" << precedence << "); }\n";
    if (node_class.family == "statement")
        out << "    RyParseStatus Parse(RyTokenScanner &) override { return kRyParseStatusError; "
               "}\n";
    else if (node_class.family == "function" || node_class.fails)
        out << "    RyParseStatus Parse(RyTokenScanner &, bool) override\n    {\n"
            << "        return kRyParseStatusError;\n    }\n";
    for (const Setting &setting : fields)
        out << "    " << CppType(setting.value) << " " << setting.name << " = "
            << CppValue(setting.value) << ";\n";
    for (const Part &part : node_class.parts)
        out << "    " << kPartTypes.at(part.kind) << " " << part.name << ";\n";
    out << "};\n";
}

bool WriteHeader(const char *path, const Source &source)
{
    std::ofstream out(path);
    out << "// Generated by ry_syntax_node_generator from syntax_nodes.txt. Do not edit.\n"
        << "// The node kinds whose own work is still to come: their settings and owned parts.\n"
        << "#pragma once\n\n#include \"script/node_parts.h\"\n";
    // The chunk parts are the chunk node's own, beside the core's node parts.
    std::set<std::string> headers(source.includes.begin(), source.includes.end());
    headers.insert("statements/chunks/chunk.h");
    for (const NodeClass &node_class : source.classes)
        if (!node_class.header.empty()) headers.insert(node_class.header);
    for (const std::string &header : headers)
        out << "#include \"" << header << "\"\n";
    for (const NodeClass &node_class : source.classes)
        if (node_class.header.empty()) WriteShell(out, node_class);
    out.close();
    if (!out) std::fprintf(stderr, "%s: cannot be written\n", path);
    return bool(out);
}

bool WriteTables(const char *path, const Source &source)
{
    std::ofstream out(path);
    out << "// Generated by ry_syntax_node_generator from syntax_nodes.txt. Do not edit.\n"
        << "#include <new>\n\n#include \"statements/syntax_node_tables.h\"\n"
        << "#include \"statements/syntax_node_shells.h\"\n\nnamespace\n{\n";
    for (const NodeRow &row : source.rows)
    {
        const char *base = row.family == "command" ? "RyStatement" : "RyExpression";
        out << "\n"
            << base << " *New_" << row.family << "_" << row.id << "()\n{\n"
            << "    " << row.class_name << " *node = new (std::nothrow) " << row.class_name
            << ";\n";
        if (!row.settings.empty())
        {
            out << "    if (node == nullptr) return nullptr;\n";
            if (!row.argument.empty()) out << "    // " << row.argument << "\n";
            for (const Setting &setting : row.settings)
                out << "    node->" << setting.name << " = " << CppValue(setting.value) << ";\n";
        }
        out << "    return node;\n}\n";
    }
    out << "\n} // namespace\n";
    const std::map<std::string, std::pair<const char *, const char *>> tables = {
        {"command",
         {"const RyStatementCreator RyStatementNodeCreators", "kRyStatementCreatorCount"}},
        {"function",
         {"const RyExpressionCreator RyFunctionNodeCreators", "kRyFunctionCreatorCount"}},
        {"operator",
         {"const RyExpressionCreator RyOperatorNodeCreators", "kRyOperatorCreatorCount"}},
    };
    for (const auto &[family, table] : tables)
    {
        const Range &range = source.ranges.at(family);
        std::map<unsigned long, const NodeRow *> by_id;
        for (const NodeRow &row : source.rows)
            if (row.family == family) by_id[row.id] = &row;
        out << "\nstatic_assert(" << table.second << " == " << range.last + 1 << ");\n"
            << table.first << "[" << table.second << "] = {\n    nullptr,\n";
        for (unsigned long id = 1; id <= range.last; id++)
            out << "    "
                << (by_id.count(id) ? "New_" + family + "_" + std::to_string(id) : "nullptr")
                << ",\n";
        out << "};\n";
    }
    out.close();
    if (!out) std::fprintf(stderr, "%s: cannot be written\n", path);
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
    {
        std::fputs("usage: ry_syntax_node_generator SYNTAX_NODES_TXT KEYWORD_TABLES_TXT OUTPUT_H "
                   "OUTPUT_CPP\n",
                   stderr);
        return 1;
    }
    Source source(argv[1]);
    KeywordWords keywords;
    if (!source.Read() || !ReadKeywords(argv[2], keywords)) return 1;
    for (const char *family : {"command", "function", "operator"})
        if (source.ranges.count(family) == 0)
        {
            std::fprintf(stderr, "%s: no \"ids %s\" line\n", argv[1], family);
            return 1;
        }
    if (!Check(source, keywords, argv[1])) return 1;
    return WriteHeader(argv[3], source) && WriteTables(argv[4], source) ? 0 : 1;
}
