// The display pace: once a second the display interval is tuned so that the
// shown rate follows min(configured rate, receive rate) within 2 frames per
// second. Pure arithmetic; the camera's control thread runs it.
#ifndef QDISPLAYRATECONTROL_H
#define QDISPLAYRATECONTROL_H

class QDisplayRateControl
{
public:
    // One control step; returns the new display interval in ms (1 .. 1000,
    // at most 30 in trigger mode).
    unsigned int Step(unsigned int nConfigRate, float fReceiveRate, float fDisplayRate, bool bTriggerMode);
    void Reset() { m_nCorrection = 0; }
    int GetCorrection() const { return m_nCorrection; }

private:
    int m_nCorrection = 0;
};

#endif
