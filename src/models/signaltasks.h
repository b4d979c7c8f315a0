#pragma once
// The tasks of the two signal works: what a variant number (0 for training,
// 1..100) sets on the generator under study, and the trace sampling that
// suits a pair of frequencies on the X and Y inputs.

struct TSignalTask {
    double Amplitude;   // V
    double Frequency;   // Hz
};

// Work 1: amplitude and frequency of one signal.
TSignalTask APSignalTask(int N);
// Work 2: the signal under study of the Lissajous figures.
TSignalTask LissajouTask(int N);

// How a trace is sampled with the sweep off: Count + 1 samples, Interval
// seconds apart.
struct TTraceSampling {
    int Count;
    double Interval; // s
};

// The sampling of the figure of F1 against F2 (Hz): a whole number of
// samples to a period of the higher frequency, close enough for a smooth
// curve; over the whole closed figure where the two stand at a ratio p:q
// with p and q up to 10, else over a little more than one period of the
// lower frequency and at least ten of the higher.
TTraceSampling LissajousSampling(double F1, double F2);
