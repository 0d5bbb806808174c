// SPDX-License-Identifier: MIT
// The wave output as the sound thread's stream: each buffer under a header
// prepared once, the system's event set whenever one is played.
#include "platform/win32/Win32Audio.h"

#include "platform/AudioPump.h"
#include "platform/win32/Win32HostImpl.h"

#include <mmsystem.h>

namespace ulvaren {

namespace {

// Lets a unique_ptr close a Windows handle when it goes.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using HandlePtr = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Returns the system's text for a wave output error code, or "error" with the number when the
// system cannot describe it.
std::string WaveError(MMRESULT result)
{
    std::wstring text(MAXERRORLENGTH, L'\0');
    if (waveOutGetErrorTextW(result, text.data(), static_cast<UINT>(text.size())) != MMSYSERR_NOERROR) {
        return "error " + std::to_string(result);
    }
    // The buffer starts as all nulls, so this cuts it down to the text the system wrote.
    text.resize(text.find(L'\0'));
    return Narrow(text);
}

// The stream the audio pump drives. Submit queues one of the pump's buffers on the device. Played
// polls that buffer's done flag. Wait sleeps on the event the device sets as buffers finish, and
// Wake sets the same event so a waiting thread returns early.
class WaveStream final : public ISoundStream {
public:
    WaveStream(HWAVEOUT device, HandlePtr played) : FDevice(device), FPlayed(std::move(played)) {}
    WaveStream(const WaveStream&) = delete;
    WaveStream& operator=(const WaveStream&) = delete;
    // Takes every buffer back from the system before it goes.
    ~WaveStream() override
    {
        // The reset hands every queued buffer back as done, which unpreparing its header needs.
        waveOutReset(FDevice);
        for (WAVEHDR& header : FHeaders) {
            // Only slots that Submit prepared are unprepared; never-submitted headers are still
            // zeroed.
            if ((header.dwFlags & WHDR_PREPARED) != 0) {
                waveOutUnprepareHeader(FDevice, &header, sizeof(header));
            }
        }
        waveOutClose(FDevice);
    }

    bool Submit(std::size_t index, std::span<const int16_t> samples) override
    {
        WAVEHDR& header = FHeaders[index];
        // Preparation happens on a slot's first Submit only. Later calls keep the first data
        // pointer and length, so each index must always come with the same samples. index must be
        // below TAudioPump::Buffers.
        if ((header.dwFlags & WHDR_PREPARED) == 0) {
            // The pump's buffers never move: one header each, for good.
            header.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(samples.data()));
            header.dwBufferLength = static_cast<DWORD>(samples.size_bytes());
            if (waveOutPrepareHeader(FDevice, &header, sizeof(header)) != MMSYSERR_NOERROR) {
                return false;
            }
        }
        return waveOutWrite(FDevice, &header, sizeof(header)) == MMSYSERR_NOERROR;
    }

    bool Played(std::size_t index) override
    {
        // The system marks the header from its own thread.
        MemoryBarrier();
        // The volatile read makes each poll load the flag afresh instead of reusing a value the
        // compiler kept.
        return (static_cast<volatile const DWORD&>(FHeaders[index].dwFlags) & WHDR_DONE) != 0;
    }

    void Wait() override { WaitForSingleObject(FPlayed.get(), INFINITE); }
    void Wake() override { SetEvent(FPlayed.get()); }

private:
    HWAVEOUT FDevice;
    HandlePtr FPlayed;
    std::array<WAVEHDR, TAudioPump::Buffers> FHeaders{};
};

}  // namespace

std::unique_ptr<IAudio> OpenWin32Audio(std::string& reason)
{
    // An auto-reset event, not set at first: each time it is set, one Wait returns and the event
    // clears.
    HandlePtr played(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!played) {
        reason = "cannot make an event";
        return nullptr;
    }
    // Mono 16-bit PCM: one sample frame is 2 bytes, so the bytes per second are twice the rate.
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = SoundRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = SoundRate * 2;
    HWAVEOUT device = nullptr;
    // With CALLBACK_EVENT, the device sets played each time a buffer finishes, which is what Wait
    // waits for.
    const MMRESULT result = waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(played.get()), 0,
                                        CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR) {
        reason = WaveError(result);
        return nullptr;
    }
    // The stream takes the device and the event; the pump owns the stream, so destroying the pump
    // closes the device.
    return std::make_unique<TAudioPump>(std::make_unique<WaveStream>(device, std::move(played)));
}

}  // namespace ulvaren
