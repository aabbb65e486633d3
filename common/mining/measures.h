// How strongly a premise predicts a conclusion. Both measures take the number of all objects, of
// those with the premise, of those with the conclusion, and of those with both. A premise without
// objects gives an infinity or not-a-number.
#pragma once

namespace velkaro::Mining {

// The share of the premise's objects that have the conclusion.
double conf(int all, int premise, int conclusion, int both);

// How far the premise moves the conclusion from its usual share: 1 if it makes it certain, 0 if it
// makes no difference, and -1 if it rules it out.
double conf_gui(int all, int premise, int conclusion, int both);

}  // namespace velkaro::Mining
