#pragma once
// The filter modes of the spectrometer evaluation: 2 "Longlived Aerosols" and 7 "Radioactive
// Aerosols" turn alpha and beta counts into exposures, doses and (mode 7) average
// concentrations; 9 "Thorium Therapy" and 10 "Actinium Therapy" into concentrations with their
// detection limits. Every uncertainty handed on is in the value's unit (-1 marks a limit):
// Deviation is a percentage in mode 2 and a fraction in modes 7, 9 and 10.

#include "evaluation/alpha_modes.h"

void EvaluateLonglivedAerosols(const TAlphaInput& input, TComponentResultList& results);
void EvaluateRadioactiveAerosols(const TAlphaInput& input, TComponentResultList& results);
void EvaluateThoriumTherapy(const TAlphaInput& input, TComponentResultList& results);
void EvaluateActiniumTherapy(const TAlphaInput& input, TComponentResultList& results);
