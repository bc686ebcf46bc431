#pragma once
#include "battle/MapInfo.h"

namespace hex {

// The pluggable modules of a battle, created by number through Factory.

// The judge: after every executed instruction, has the local side won (1), lost (-1) or not yet (0)?
class IBalance {
public:
    virtual ~IBalance() = default;
    virtual int Judge() = 0;
    virtual void Settle(bool winOrLose) = 0;
};

// Changes the map as rounds pass.
class IDirector {
public:
    virtual ~IDirector() = default;
    virtual void Ready() = 0;
    virtual void Action(int round) = 0;
};

// The default director: the map never changes.
class Director final : public IDirector {
public:
    void Ready() override {}
    void Action(int) override {}
};

// A computer player, asked for one action at a time. False: nothing more to do in this step.
class IAutomator {
public:
    virtual ~IAutomator() = default;
    virtual bool Expand() = 0;
    virtual bool Growup() = 0;
};

// The idle computer player: it never acts.
class Automator_255 final : public IAutomator {
public:
    bool Expand() override { return false; }
    bool Growup() override { return false; }
};

// Builds a map from MapInfo (its size, seed and rules) on the battle's map.
class ICreator {
public:
    virtual ~ICreator() = default;
    virtual void Generate(const MapInfo& info) = 0;
};

}  // namespace hex
