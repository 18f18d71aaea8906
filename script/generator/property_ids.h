// The property ids of the keyword tables, named once: each property word's row of the factor
// table carries the name of its id's constant and what the parser reads after the word, and a
// "property" line names an id that no word stands for alone (the forms a modifier selects, the
// ids the parser gives itself). The generator writes them as one header of constants.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class PropertyIds
{
  public:
    // Takes "NAME [KIND]" for the id; false with the reason when the name is no constant's
    // name, the kind is unknown, or the id or the name is already taken.
    bool Add(unsigned long id, const std::vector<std::string> &fields, std::string &r_error);
    bool Write(const char *path, const char *source) const;

  private:
    struct Entry
    {
        std::string name;
        std::string kind;
    };
    std::map<unsigned long, Entry> m_ids;
    std::map<std::string, unsigned long> m_names;
};
