#pragma once

// A number mirrored in the PreferenceStore. Reads never touch the store; every write goes through.
template <class T>
class ISaveAndLoadSO {
public:
    virtual ~ISaveAndLoadSO() = default;

    // The last saved or loaded value.
    virtual T Variable() const = 0;
    virtual void Save(T value) = 0;
    // Rereads the store (the default when it has no entry); writes nothing.
    virtual void Load() = 0;
    // Drops the entry, then saves the default, so the key ends up present with the default.
    virtual void ReturnDefault() = 0;
};
