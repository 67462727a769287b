#pragma once

namespace rovan {

// The desktop's attention sound, played before questions and reminders.
class AttentionSound
{
public:
    AttentionSound() = default;
    virtual ~AttentionSound() = default;
    AttentionSound(const AttentionSound &) = delete;
    AttentionSound &operator=(const AttentionSound &) = delete;

    // Starts the sound and returns at once; failures are silent.
    virtual void play() = 0;
};

} // namespace rovan
