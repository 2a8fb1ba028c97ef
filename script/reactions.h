#pragma once
// The definitions that answer events: reactions (REACTION), package receipt triggers
// (PACKAGE_RECEIPT_TRIGGER) and packages (PACKAGE), and the object creation definitions
// (OBJECT_CREATION) that CREATE_OBJECT_VIA uses. The game set keeps one record of each per
// declared name; the readers fill them in the loader's second pass.

#include <memory>
#include <vector>

#include "script/script.h"

class ScriptLines;

struct Reaction {
    std::vector<int> events;    // event numbers that trigger it, as listed
    std::vector<int> triggers;  // package receipt triggers that trigger it, as listed
    ActionSequence actions;

    bool answers(int event) const;
};

struct PackageReceiptTrigger {
    std::vector<int> events;
    std::vector<int> assessments;  // equation indices, all must be true
};

enum ItemModificationMode { kReplaceItem, kIncreaseItem, kReduceItem };

struct ItemModification {
    int mode = kReplaceItem;
    int item = -1;  // -1: an undeclared item, which the modification leaves alone
    std::unique_ptr<CValue> value;
};

struct Package {
    std::vector<int> events;  // delivered in order; -1 for an undeclared name
    std::vector<ItemModification> modifications;
    std::unique_ptr<CFinder> relatedParty;  // or none
};

struct CObjectCreation {
    int mode = 0;  // 0: never read (creates nothing), 1: fixed blueprint, 2: mapped through a type tag
    CObjectDefinition* blueprint = nullptr;  // mode 1
    int typeTag = -1;                        // mode 2
    std::unique_ptr<CFinder> mappingFinder;  // mode 2
    std::unique_ptr<CFinder> controller;
    std::unique_ptr<CFinder> matchAppearance;
    std::unique_ptr<CPosition> createAt;
    std::unique_ptr<ActionSequence> postCreation;
};

// The event number of a name: a declared event (letter case ignored) or one of the keyword forms
// ON_STAMPDOWN ... ON_SUBORDINATE_RECEIVED; -1 for anything else.
int findEvent(const char* name);

// The block readers: the lines after the header up to the line whose first word begins with END_
// (that line included). The end of the text inside the block is the fatal error "UEOF".
void readReaction(ScriptLines& lines, Reaction& reaction);
void readPackageReceiptTrigger(ScriptLines& lines, PackageReceiptTrigger& trigger);
void readPackage(ScriptLines& lines, Package& package);
void readObjectCreation(ScriptLines& lines, CObjectCreation& creation);

// Changes the receiver's items as the package says, then sends its events to the receiver with a
// copy of the sender's context (its related party set when the package names one).
void sendPackage(GameObject& receiver, const Package& package, const ScriptContext& sender);
