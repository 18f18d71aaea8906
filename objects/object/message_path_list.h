// The objects a message could reach from a target, in order, for the development tools: the
// front scripts, the target and its owners, the back scripts, each with its behaviour chain.
// Every object stands once, and a behaviour chain that runs round a loop ends where it meets an
// object already listed.
#pragma once

#include <vector>

class RyObject;

class RyMessagePathList
{
  public:
    // Nothing when the object is listed already; otherwise its script is compiled on demand
    // and it is appended.
    void Add(RyObject *object);
    // The object, then each object of its behaviour chain not yet listed.
    void AddWithBehaviors(RyObject *object);
    // Each entry of a front- or back-script list that has not gone, then its behaviour chain.
    void AddScriptList(bool front);
    const std::vector<RyObject *> &GetObjects() const { return m_objects; }
    bool Contains(const RyObject *object) const;

  private:
    std::vector<RyObject *> m_objects;
};

// The message-path list of the target.
void RyMessagePathBuild(RyObject *target, RyMessagePathList &r_list);
