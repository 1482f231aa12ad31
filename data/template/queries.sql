-- The stored queries of the individual management database, as the template database
-- Default.MDB holds them, in the designed engine's dialect (PARAMETERS clauses, [names], IIf,
-- Nz, Round, DateAdd). Each query follows a line "-- @query Name"; comment lines before that
-- line describe it. The program runs them by name; their order of use is:
--   AFSBW computation: DeletepADG, DeleteEBFandCF, ComputeMarblingScores, ComputeMrbfromIMF,
--     the EBF queries of the chosen method, the AFSBW queries, EBF and CF from AFSBW;
--   a calculation: ComputeDietCost1, ComputeDietCost2, (Drop Table TEMP), ComputeDietCost3,
--     ComputeDietCost4, UpdateDietCost or UpdateDietCostConditional, (Drop Table TEMP),
--     DeleteProjection, then SelectPen and the parameter queries per pen, animal and period;
--   the allocation: CreateProjectionResultTemp or CreatePerformanceResultTemp, SelectPen,
--     UpdateFeedFedAndCost, UpdateFeedFedCost, UpdateFeedFed, (Drop Table TEMP),
--     SelectDistinctPenAnimalPeriodDiet, DietFedCostSummary, and one result view.
--
-- Units: each Animal, Diet and Period row is metric or English by its own Metric field; the
-- English queries convert with 0.4536 kg per lb, 2.54 cm per in and 6.4516 cm2 per in2 and
-- convert their results back. Sex: B bull, S steer (male); H heifer, C cow (female).

-- Clears the predicted daily gain of every animal.
-- @query DeletepADG
UPDATE Animal SET pADG = Null;

-- Clears the computed body and carcass fat of every animal before they are computed again.
-- @query DeleteEBFandCF
UPDATE Animal SET EBF = Null, CF = Null, cYG = Null;

-- The marbling score of each animal's marbling degree.
-- @query ComputeMarblingScores
UPDATE Animal SET MrbScore = (SELECT Marbling.Score FROM Marbling WHERE Marbling.Degree = Trim(Animal.Marbling)) WHERE Animal.Marbling IS NOT NULL;

-- The marbling score from the intramuscular fat: the highest degree whose fat the animal reaches.
-- @query ComputeMrbfromIMF
UPDATE Animal SET MrbIMF = (SELECT Max(Marbling.Score) FROM Marbling WHERE Marbling.IMF <= Animal.IMF) WHERE Animal.IMF > 0;

-- Empty body fat from carcass traits: EBF = 17.76207 + 4.68142 fat thickness (cm)
-- + 0.01945 HCW (kg) + 0.81855 marbling score - 0.06754 loin muscle area (cm2); bulls carry
-- 2.5 points less fat at the same traits. Carcass fat CF = (EBF + 0.647) / 0.9246 and yield
-- grade 0.127 EBF - 0.604 follow.
-- English rows.
-- @query UpdateEBFCarcassEnglish
UPDATE Animal SET EBF = Round(17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516), 2), CF = Round(((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) - 0.604, 2) WHERE Metric = False AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') NOT LIKE 'B%' AND LMA > 0 AND Nz(MrbScore, MrbIMF) > 0;

-- Bulls, English rows: the carcass equation less 2.5 points.
-- @query UpdateEBFCarcassEnglishBulls
UPDATE Animal SET EBF = Round((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) - 2.5, 2), CF = Round((((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) - 2.5) + 0.647) / 0.9246, 2), cYG = Round(0.127 * ((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) - 2.5) - 0.604, 2) WHERE Metric = False AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') LIKE 'B%' AND LMA > 0 AND Nz(MrbScore, MrbIMF) > 0;

-- Bulls without a marbling score: the USDA yield grade 2.5 + 2.5 fat thickness (in)
-- + 0.2 KPH + 0.0038 HCW (lb) - 0.32 loin muscle area (in2), and EBF = (YG + 0.604) / 0.127.
-- English rows.
-- @query UpdateEBFUSEnglishBulls
UPDATE Animal SET EBF = Round(((2.5 + 2.5 * BackFat + 0.2 * Nz(KPH, 0) + 0.0038 * HCW - 0.32 * LMA) + 0.604) / 0.127, 2), CF = Round(((((2.5 + 2.5 * BackFat + 0.2 * Nz(KPH, 0) + 0.0038 * HCW - 0.32 * LMA) + 0.604) / 0.127) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (((2.5 + 2.5 * BackFat + 0.2 * Nz(KPH, 0) + 0.0038 * HCW - 0.32 * LMA) + 0.604) / 0.127) - 0.604, 2) WHERE Metric = False AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') LIKE 'B%' AND LMA > 0 AND Nz(Nz(MrbScore, MrbIMF), 0) = 0;

-- Steers and heifers without a loin muscle area: the area expected for the carcass weight,
-- 11 + 0.012 (HCW - 600 lb) in2, takes its place in the carcass equation.
-- English rows.
-- @query UpdateEBFCarcassEnglish_noLMA
UPDATE Animal SET EBF = Round(17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * (HCW - 600)) * 6.4516), 2), CF = Round(((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * (HCW - 600)) * 6.4516)) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * (HCW - 600)) * 6.4516)) - 0.604, 2) WHERE Metric = False AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') NOT LIKE 'B%' AND Nz(LMA, 0) = 0 AND Nz(MrbScore, MrbIMF) > 0;

-- Empty body fat from carcass traits: EBF = 17.76207 + 4.68142 fat thickness (cm)
-- + 0.01945 HCW (kg) + 0.81855 marbling score - 0.06754 loin muscle area (cm2); bulls carry
-- 2.5 points less fat at the same traits. Carcass fat CF = (EBF + 0.647) / 0.9246 and yield
-- grade 0.127 EBF - 0.604 follow.
-- Metric rows.
-- @query UpdateEBFCarcassMetric
UPDATE Animal SET EBF = Round(17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA, 2), CF = Round(((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) - 0.604, 2) WHERE Metric = True AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') NOT LIKE 'B%' AND LMA > 0 AND Nz(MrbScore, MrbIMF) > 0;

-- Bulls, Metric rows: the carcass equation less 2.5 points.
-- @query UpdateEBFCarcassMetricBulls
UPDATE Animal SET EBF = Round((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) - 2.5, 2), CF = Round((((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) - 2.5) + 0.647) / 0.9246, 2), cYG = Round(0.127 * ((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) - 2.5) - 0.604, 2) WHERE Metric = True AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') LIKE 'B%' AND LMA > 0 AND Nz(MrbScore, MrbIMF) > 0;

-- Bulls without a marbling score: the USDA yield grade 2.5 + 2.5 fat thickness (in)
-- + 0.2 KPH + 0.0038 HCW (lb) - 0.32 loin muscle area (in2), and EBF = (YG + 0.604) / 0.127.
-- Metric rows.
-- @query UpdateEBFUSMetricBulls
UPDATE Animal SET EBF = Round(((2.5 + 2.5 * (BackFat / 2.54) + 0.2 * Nz(KPH, 0) + 0.0038 * (HCW / 0.4536) - 0.32 * (LMA / 6.4516)) + 0.604) / 0.127, 2), CF = Round(((((2.5 + 2.5 * (BackFat / 2.54) + 0.2 * Nz(KPH, 0) + 0.0038 * (HCW / 0.4536) - 0.32 * (LMA / 6.4516)) + 0.604) / 0.127) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (((2.5 + 2.5 * (BackFat / 2.54) + 0.2 * Nz(KPH, 0) + 0.0038 * (HCW / 0.4536) - 0.32 * (LMA / 6.4516)) + 0.604) / 0.127) - 0.604, 2) WHERE Metric = True AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') LIKE 'B%' AND LMA > 0 AND Nz(Nz(MrbScore, MrbIMF), 0) = 0;

-- Steers and heifers without a loin muscle area: the area expected for the carcass weight,
-- 11 + 0.012 (HCW - 600 lb) in2, takes its place in the carcass equation.
-- Metric rows.
-- @query UpdateEBFCarcassMetric_noLMA
UPDATE Animal SET EBF = Round(17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * ((HCW / 0.4536) - 600)) * 6.4516), 2), CF = Round(((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * ((HCW / 0.4536) - 600)) * 6.4516)) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * ((HCW / 0.4536) - 600)) * 6.4516)) - 0.604, 2) WHERE Metric = True AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') NOT LIKE 'B%' AND Nz(LMA, 0) = 0 AND Nz(MrbScore, MrbIMF) > 0;

-- Empty body fat from the observed yield grade, EBF = (YG + 0.604) / 0.127, English rows.
-- @query UpdateEBFfromHCWandYGEnglish
UPDATE Animal SET EBF = Round((YG + 0.604) / 0.127, 2), CF = Round((((YG + 0.604) / 0.127) + 0.647) / 0.9246, 2), cYG = Round(0.127 * ((YG + 0.604) / 0.127) - 0.604, 2) WHERE Metric = False AND YG > 0 AND HCW > 0;

-- Empty body fat from the observed yield grade, EBF = (YG + 0.604) / 0.127, Metric rows.
-- @query UpdateEBFfromHCWandYGMetric
UPDATE Animal SET EBF = Round((YG + 0.604) / 0.127, 2), CF = Round((((YG + 0.604) / 0.127) + 0.647) / 0.9246, 2), cYG = Round(0.127 * ((YG + 0.604) / 0.127) - 0.604, 2) WHERE Metric = True AND YG > 0 AND HCW > 0;

-- The user's final weight, already shrunk. It gives the weight afresh on every computation,
-- so that a corrected final weight takes effect; in the ordered computation the queries after
-- these fill only the weights still empty.
-- @query UpdateAFSBWUserShrunk
UPDATE Animal SET cAFSBW = Round(FinalBW, 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = True;

-- The user's final weight, full: shrunk by the window's factor from full to shrunk body weight
-- (its model setting "Factor: Full BW to Shrunk BW"), which the program binds.
-- @query UpdateAFSBWUserNotShrunk
PARAMETERS FullToShrunkBW Double; UPDATE Animal SET cAFSBW = Round(FinalBW * [FullToShrunkBW], 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = False;

-- From carcass traits: the empty body weight 1.316 HCW + 32.29 kg, plus 14.26 kg for each
-- point of empty body fat below 28, divided by 0.891 to a shrunk weight.
-- Metric rows.
-- @query UpdateAFSBWCarcassMetric
UPDATE Animal SET cAFSBW = Round(((1.316 * HCW + 32.29) + (28 - EBF) * 14.26) / 0.891, 2) WHERE Metric = True AND HCW > 0 AND EBF > 0;

-- From carcass traits: the empty body weight 1.316 HCW + 32.29 kg, plus 14.26 kg for each
-- point of empty body fat below 28, divided by 0.891 to a shrunk weight.
-- English rows.
-- @query UpdateAFSBWCarcassEnglish
UPDATE Animal SET cAFSBW = Round((((1.316 * (HCW * 0.4536) + 32.29) + (28 - EBF) * 14.26) / 0.891) / 0.4536, 2) WHERE Metric = False AND HCW > 0 AND EBF > 0;

-- From carcass traits: the empty body weight 1.316 HCW + 32.29 kg, plus 14.26 kg for each
-- point of empty body fat below 28, divided by 0.891 to a shrunk weight.
-- Metric rows, only where no weight is known yet.
-- @query UpdateAFSBWCarcassMetricConditional
UPDATE Animal SET cAFSBW = Round(((1.316 * HCW + 32.29) + (28 - EBF) * 14.26) / 0.891, 2) WHERE Metric = True AND HCW > 0 AND EBF > 0 AND cAFSBW IS NULL;

-- From carcass traits: the empty body weight 1.316 HCW + 32.29 kg, plus 14.26 kg for each
-- point of empty body fat below 28, divided by 0.891 to a shrunk weight.
-- English rows, only where no weight is known yet.
-- @query UpdateAFSBWCarcassEnglishConditional
UPDATE Animal SET cAFSBW = Round((((1.316 * (HCW * 0.4536) + 32.29) + (28 - EBF) * 14.26) / 0.891) / 0.4536, 2) WHERE Metric = False AND HCW > 0 AND EBF > 0 AND cAFSBW IS NULL;

-- From hip height (in) and age in days d = 30.4 months, bulls and steers: frame score
-- FS = -11.548 + 0.4878 HH - 0.0289 d + 0.00001947 d^2 + 0.0000334 HH d; AFSBW = 366.52 + 33.35 FS kg.
-- Fitted on cattle of 5 to 21 months (cows have no equation); a frame score outside the scale
-- of 1 to 9 gives no weight.
-- English rows.
-- @query UpdateAFSBWHipHeightMaleEnglish
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((366.52 + 33.35 * (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4)) >= 1 AND (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4)) <= 9;

-- From hip height (in) and age in days d = 30.4 months, bulls and steers: frame score
-- FS = -11.548 + 0.4878 HH - 0.0289 d + 0.00001947 d^2 + 0.0000334 HH d; AFSBW = 366.52 + 33.35 FS kg.
-- Fitted on cattle of 5 to 21 months (cows have no equation); a frame score outside the scale
-- of 1 to 9 gives no weight.
-- Metric rows.
-- @query UpdateAFSBWHipHeightMaleMetric
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(366.52 + 33.35 * (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)) >= 1 AND (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)) <= 9;

-- From hip height (in) and age in days d = 30.4 months, heifers: frame score
-- FS = -11.7086 + 0.4723 HH - 0.0239 d + 0.0000146 d^2 + 0.0000759 HH d; AFSBW = 293.2 + 26.7 FS kg.
-- Fitted on cattle of 5 to 21 months (cows have no equation); a frame score outside the scale
-- of 1 to 9 gives no weight.
-- English rows.
-- @query UpdateAFSBWHipHeightFemaleEnglish
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((293.2 + 26.7 * (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND Nz(Sex, '') LIKE 'H%' AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4)) >= 1 AND (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4)) <= 9;

-- From hip height (in) and age in days d = 30.4 months, heifers: frame score
-- FS = -11.7086 + 0.4723 HH - 0.0239 d + 0.0000146 d^2 + 0.0000759 HH d; AFSBW = 293.2 + 26.7 FS kg.
-- Fitted on cattle of 5 to 21 months (cows have no equation); a frame score outside the scale
-- of 1 to 9 gives no weight.
-- Metric rows.
-- @query UpdateAFSBWHipHeightFemaleMetric
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(293.2 + 26.7 * (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND Nz(Sex, '') LIKE 'H%' AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)) >= 1 AND (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)) <= 9;

-- From hip height (in) and age in days d = 30.4 months, bulls and steers: frame score
-- FS = -11.548 + 0.4878 HH - 0.0289 d + 0.00001947 d^2 + 0.0000334 HH d; AFSBW = 366.52 + 33.35 FS kg.
-- Fitted on cattle of 5 to 21 months (cows have no equation); a frame score outside the scale
-- of 1 to 9 gives no weight.
-- English rows, only where no weight is known yet.
-- @query UpdateAFSBWHipHeightMaleEnglishConditional
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((366.52 + 33.35 * (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4)) >= 1 AND (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4)) <= 9 AND cAFSBW IS NULL;

-- From hip height (in) and age in days d = 30.4 months, bulls and steers: frame score
-- FS = -11.548 + 0.4878 HH - 0.0289 d + 0.00001947 d^2 + 0.0000334 HH d; AFSBW = 366.52 + 33.35 FS kg.
-- Fitted on cattle of 5 to 21 months (cows have no equation); a frame score outside the scale
-- of 1 to 9 gives no weight.
-- Metric rows, only where no weight is known yet.
-- @query UpdateAFSBWHipHeightMaleMetricConditional
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(366.52 + 33.35 * (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)) >= 1 AND (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)) <= 9 AND cAFSBW IS NULL;

-- From hip height (in) and age in days d = 30.4 months, heifers: frame score
-- FS = -11.7086 + 0.4723 HH - 0.0239 d + 0.0000146 d^2 + 0.0000759 HH d; AFSBW = 293.2 + 26.7 FS kg.
-- Fitted on cattle of 5 to 21 months (cows have no equation); a frame score outside the scale
-- of 1 to 9 gives no weight.
-- English rows, only where no weight is known yet.
-- @query UpdateAFSBWHipHeightFemaleEnglishConditional
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((293.2 + 26.7 * (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND Nz(Sex, '') LIKE 'H%' AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4)) >= 1 AND (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4)) <= 9 AND cAFSBW IS NULL;

-- From hip height (in) and age in days d = 30.4 months, heifers: frame score
-- FS = -11.7086 + 0.4723 HH - 0.0239 d + 0.0000146 d^2 + 0.0000759 HH d; AFSBW = 293.2 + 26.7 FS kg.
-- Fitted on cattle of 5 to 21 months (cows have no equation); a frame score outside the scale
-- of 1 to 9 gives no weight.
-- Metric rows, only where no weight is known yet.
-- @query UpdateAFSBWHipHeightFemaleMetricConditional
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(293.2 + 26.7 * (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND Nz(Sex, '') LIKE 'H%' AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)) >= 1 AND (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)) <= 9 AND cAFSBW IS NULL;

-- The final empty body fat that the adjusted final weight and the carcass give (the carcass
-- AFSBW rule solved for EBF), and CF and the yield grade from it; English rows.
-- @query UpdateEBFandCFfromAFSBWEnglish
UPDATE Animal SET EBF = Round(28 - (0.891 * (cAFSBW * 0.4536) - (1.316 * (HCW * 0.4536) + 32.29)) / 14.26, 2), CF = Round(((28 - (0.891 * (cAFSBW * 0.4536) - (1.316 * (HCW * 0.4536) + 32.29)) / 14.26) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (28 - (0.891 * (cAFSBW * 0.4536) - (1.316 * (HCW * 0.4536) + 32.29)) / 14.26) - 0.604, 2) WHERE Metric = False AND cAFSBW > 0 AND HCW > 0;

-- The final empty body fat that the adjusted final weight and the carcass give (the carcass
-- AFSBW rule solved for EBF), and CF and the yield grade from it; Metric rows.
-- @query UpdateEBFandCFfromAFSBWMetric
UPDATE Animal SET EBF = Round(28 - (0.891 * cAFSBW - (1.316 * HCW + 32.29)) / 14.26, 2), CF = Round(((28 - (0.891 * cAFSBW - (1.316 * HCW + 32.29)) / 14.26) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (28 - (0.891 * cAFSBW - (1.316 * HCW + 32.29)) / 14.26) - 0.604, 2) WHERE Metric = True AND cAFSBW > 0 AND HCW > 0;

-- The dry matter fed on each diet, into the scratch table TEMP.
-- @query ComputeDietCost1
CREATE TABLE TEMP AS SELECT DietRecord, Sum(AsFed * DM / 100) AS DMFed FROM Feed GROUP BY DietRecord;

-- Each feed's dry matter, cost and share of its diet's dry matter.
-- @query ComputeDietCost2
UPDATE Feed SET DMFed = AsFed * DM / 100, FeedCost = AsFed * Price, DMPercent = Round(100 * (AsFed * DM / 100) / (SELECT TEMP.DMFed FROM TEMP WHERE TEMP.DietRecord = Feed.DietRecord), 2);

-- The dry matter and cost fed on each diet, into TEMP.
-- @query ComputeDietCost3
CREATE TABLE TEMP AS SELECT DietRecord, Sum(DMFed) AS DMFed, Sum(FeedCost) AS FeedCost FROM Feed GROUP BY DietRecord;

-- The diets take their fed totals from TEMP.
-- @query ComputeDietCost4
UPDATE Diet SET FeedFed = (SELECT TEMP.DMFed FROM TEMP WHERE TEMP.DietRecord = Diet.DietRecord), FeedFedCost = (SELECT TEMP.FeedCost FROM TEMP WHERE TEMP.DietRecord = Diet.DietRecord) WHERE DietRecord IN (SELECT DietRecord FROM TEMP);

-- Diet cost per unit of dry matter from its feeds, for every diet with feeds.
-- @query UpdateDietCost
UPDATE Diet SET DietCost = Round(FeedFedCost / FeedFed, 4) WHERE FeedFed > 0;

-- The same, only for diets without a cost of their own.
-- @query UpdateDietCostConditional
UPDATE Diet SET DietCost = Round(FeedFedCost / FeedFed, 4) WHERE FeedFed > 0 AND Nz(DietCost, 0) = 0;

-- Empties the projections of earlier calculations.
-- @query DeleteProjection
DELETE FROM Projection;

-- The pens that hold animals.
-- @query SelectPen
SELECT * FROM Pen WHERE PenID IN (SELECT PenID FROM Animal) ORDER BY PenID;

-- The animals of a pen (PenRecordID: the pen's PenID).
-- @query SelectPenAnimal
PARAMETERS PenRecordID Long; SELECT * FROM Animal WHERE PenID = [PenRecordID] ORDER BY AnimalRecord;

-- The weighings of an animal in date order, with the animal's identity, start and units.
-- @query SelectPenAnimalPeriod
PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Period.* FROM Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] ORDER BY Period.PerDate;

-- The diets fed to the animal, in date order, with the animal's identity, start and units and
-- the date of its last weighing (PerDate): the pen's latest diet begun on or before the animal's
-- start (whatever its Days, which gives only the length of a run) and every dated diet after it.
-- Diets a pen had before that one belong to earlier lots and are left out.
-- @query SelectPenAnimalDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, (SELECT Max(Period.PerDate) FROM Period WHERE Period.AnimalRecord = Animal.AnimalRecord) AS PerDate FROM (Animal INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND Diet.iDate IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Diet AS Later WHERE Later.PenRecord = Diet.PenRecord AND Later.iDate > Diet.iDate AND Later.iDate <= Animal.iDate) ORDER BY Diet.iDate, Diet.DietRecord;

-- The diets fed to the animal before the weighing dated PeriodDate, chosen as in
-- SelectPenAnimalDiet, with that weighing and the animal's start and units; HCW is the
-- weighing's own carcass weight, in the weighing's units. A weighing on or before the animal's
-- start (an arrival weight) gets the diet in force at the start. Two weighings on one date give
-- each diet once, with the first of them: the program reads a weighing's figures from its own row.
-- @query SelectPenAnimalPeriodDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long, PeriodDate DateTime; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, Period.PeriodRecord, Period.PerDate, Period.PerBW, Period.IspBWShrunk, Period.oADG, Period.oDMI, Period.Metric, Period.HCW FROM ((Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord) INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND Period.PeriodRecord = (SELECT Min(SameDate.PeriodRecord) FROM Period AS SameDate WHERE SameDate.AnimalRecord = Animal.AnimalRecord AND SameDate.PerDate = [PeriodDate]) AND (Diet.iDate < Period.PerDate OR Diet.iDate <= Animal.iDate) AND NOT EXISTS (SELECT 1 FROM Diet AS Later WHERE Later.PenRecord = Diet.PenRecord AND Later.iDate > Diet.iDate AND Later.iDate <= Animal.iDate) ORDER BY Diet.iDate, Diet.DietRecord;

-- The weighings of a pen's animals that follow a diet of the pen and hold a predicted intake,
-- one row each: a weighing without results (of an animal the calculation passed over) has no
-- share of the pen's feed.
-- @query SelectDistinctPenAnimalPeriodDiet
PARAMETERS PenRecordID Long; SELECT DISTINCT Period.PeriodRecord, Animal.AnimalRecord, Animal.AnimalID, Animal.Metric, Period.pTotalDMI, Period.pFeedCost, Period.PerDate FROM (Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord) INNER JOIN Pen ON Animal.PenID = Pen.PenID WHERE Animal.PenID = [PenRecordID] AND Period.pTotalDMI IS NOT NULL AND EXISTS (SELECT 1 FROM Diet WHERE Diet.PenRecord = Pen.PenRecord AND Diet.iDate < Period.PerDate) ORDER BY Animal.AnimalRecord, Period.PerDate;

-- The feed fed to a pen and its cost; no row for a pen without diets.
-- @query DietFedCostSummary
PARAMETERS PenRecordID Long; SELECT Sum(Diet.FeedFed) AS TotalFeedFed, Sum(Diet.FeedFedCost) AS TotalFeedFedCost FROM Pen INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Pen.PenID = [PenRecordID] GROUP BY Pen.PenID;

-- The dry matter and cost of the feeds fed on each diet, into TEMP.
-- @query UpdateFeedFedAndCost
CREATE TABLE TEMP AS SELECT DietRecord, Sum(AsFed * DM / 100) AS DMFed, Sum(AsFed * Price) AS FeedCost FROM Feed GROUP BY DietRecord;

-- The diets take their fed cost from TEMP.
-- @query UpdateFeedFedCost
UPDATE Diet SET FeedFedCost = (SELECT TEMP.FeedCost FROM TEMP WHERE TEMP.DietRecord = Diet.DietRecord) WHERE DietRecord IN (SELECT DietRecord FROM TEMP);

-- The diets take their fed dry matter from TEMP.
-- @query UpdateFeedFed
UPDATE Diet SET FeedFed = (SELECT TEMP.DMFed FROM TEMP WHERE TEMP.DietRecord = Diet.DietRecord) WHERE DietRecord IN (SELECT DietRecord FROM TEMP);

-- The rows and groups of the gain projection result views: one row per projection, with its
-- key, the columns the views group by, its unit (Metric, 1 kg, 0 lb) and the factors that take
-- its weights to kg and to lb. The allocation then gives the window's unit (WindowMetric) and
-- marks, of the records the last calculation added, each one's place among its animal's
-- (Period, 1 first) and the one that takes the animal's share (Share 1, its last); records kept
-- from earlier calculations have neither. Until it does, every record counts. The views take
-- every figure from Projection itself, so they show what the allocation wrote after ResultTemp
-- was made.
-- @query CreateProjectionResultTemp
CREATE TABLE ResultTemp AS SELECT Projection.ProjectionRecord AS RecordID, Projection.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, IIf(Nz(Projection.Metric, 0) <> 0, 1, 0) AS Metric, IIf(Nz(Projection.Metric, 0) <> 0, 1, 0.4536) AS KgFactor, IIf(Nz(Projection.Metric, 0) <> 0, 1 / 0.4536, 1) AS LbFactor, 1 AS WindowMetric, Null AS Period, 1 AS Share FROM Projection INNER JOIN Animal ON Animal.AnimalRecord = Projection.AnimalRecord;

-- The rows and groups of the feed requirement result views: one row per computed period, with
-- its key, the columns the views group by, its unit and factors as above and the window's unit;
-- LastPeriod marks one period of each animal, its last computed one (of two on that date, the
-- later record). The views take every figure from Period itself.
-- @query CreatePerformanceResultTemp
CREATE TABLE ResultTemp AS SELECT Period.PeriodRecord AS RecordID, Period.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, IIf(Period.PeriodRecord = (SELECT Max(p.PeriodRecord) FROM Period AS p WHERE p.AnimalRecord = Period.AnimalRecord AND p.pTotalDMI IS NOT NULL AND p.PerDate = (SELECT Max(q.PerDate) FROM Period AS q WHERE q.AnimalRecord = Period.AnimalRecord AND q.pTotalDMI IS NOT NULL)), 1, 0) AS LastPeriod, IIf(Nz(Period.Metric, 0) <> 0, 1, 0) AS Metric, IIf(Nz(Period.Metric, 0) <> 0, 1, 0.4536) AS KgFactor, IIf(Nz(Period.Metric, 0) <> 0, 1 / 0.4536, 1) AS LbFactor, 1 AS WindowMetric FROM Period INNER JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord WHERE Period.pTotalDMI IS NOT NULL;

-- Gain projection, one row per projection, each in its own unit (Metric): Period is its place
-- among its animal's projections of the last calculation (empty for one kept from an earlier
-- calculation), Share 1 the one that takes the animal's share of the pen's feed.
-- @query ResultProjection_Individual
SELECT r.RecordID, r.AnimalRecord, r.Period, r.Share, r.AnimalID, r.PenID, r.OwnerRecord, r.Sex, p.Metric, p.DOF, p.StartBW, p.EndBW, p.pADG, p.pDMI, p.pTotalDMI, p.pPercentDMI, p.cTotalDMI, p.pFeedEff, p.iEBF, p.fEBF, p.PredYG, p.pFeedCost, p.pPercentFeedCost, p.cFeedCost, p.IntFeed, p.TotalCost, p.grosssale, p.NetReturn, p.FeedCostperGain, p.TotalCostperGain, p.BrkEven, p.SaleBrkEven, p.PurchaseBrkEven FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID ORDER BY r.PenID, r.AnimalRecord, r.RecordID;

-- Feed requirement, one row per animal: its last computed period.
-- @query ResultPerformance_Individual
SELECT r.RecordID, r.AnimalRecord, p.PerDate, p.oADG, p.oDMI, r.AnimalID, r.PenID, r.OwnerRecord, r.Sex, p.Metric, p.DOF, p.StartBW, p.EndBW, p.pADG, p.pDMI, p.pTotalDMI, p.pPercentDMI, p.cTotalDMI, p.pFeedEff, p.iEBF, p.fEBF, p.PredYG, p.pFeedCost, p.pPercentFeedCost, p.cFeedCost, p.IntFeed, p.TotalCost, p.grosssale, p.NetReturn, p.FeedCostperGain, p.TotalCostperGain, p.BrkEven, p.SaleBrkEven, p.PurchaseBrkEven, r.LastPeriod FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 ORDER BY r.PenID, r.AnimalRecord;

-- Feed requirement, one row per animal and period.
-- @query ResultPerformance_Individual_AllPeriods
SELECT r.RecordID, r.AnimalRecord, p.PerDate, p.oADG, p.oDMI, r.AnimalID, r.PenID, r.OwnerRecord, r.Sex, p.Metric, p.DOF, p.StartBW, p.EndBW, p.pADG, p.pDMI, p.pTotalDMI, p.pPercentDMI, p.cTotalDMI, p.pFeedEff, p.iEBF, p.fEBF, p.PredYG, p.pFeedCost, p.pPercentFeedCost, p.cFeedCost, p.IntFeed, p.TotalCost, p.grosssale, p.NetReturn, p.FeedCostperGain, p.TotalCostperGain, p.BrkEven, p.SaleBrkEven, p.PurchaseBrkEven, r.LastPeriod FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID ORDER BY r.PenID, r.AnimalRecord, p.PerDate;

-- Gain projection, totals by PenID, OwnerRecord, Sex: each animal once, by the record that takes
-- its share; weights and intakes in the unit of the group's animals, or in the window's for a
-- group of both (Unit).
-- @query ResultProjection_PenOwnerSexSum
SELECT r.PenID, r.OwnerRecord, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.PenID, r.OwnerRecord, r.Sex ORDER BY r.PenID, r.OwnerRecord, r.Sex;

-- Gain projection, means by PenID, OwnerRecord, Sex: each animal once, by the record that takes
-- its share; weights and intakes in the unit of the group's animals, or in the window's for a
-- group of both (Unit).
-- @query ResultProjection_PenOwnerSexAvg
SELECT r.PenID, r.OwnerRecord, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.PenID, r.OwnerRecord, r.Sex ORDER BY r.PenID, r.OwnerRecord, r.Sex;

-- Gain projection, totals by PenID, OwnerRecord: each animal once, by the record that takes its
-- share; weights and intakes in the unit of the group's animals, or in the window's for a group
-- of both (Unit).
-- @query ResultProjection_PenOwnerSum
SELECT r.PenID, r.OwnerRecord, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.PenID, r.OwnerRecord ORDER BY r.PenID, r.OwnerRecord;

-- Gain projection, means by PenID, OwnerRecord: each animal once, by the record that takes its
-- share; weights and intakes in the unit of the group's animals, or in the window's for a group
-- of both (Unit).
-- @query ResultProjection_PenOwnerAvg
SELECT r.PenID, r.OwnerRecord, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.PenID, r.OwnerRecord ORDER BY r.PenID, r.OwnerRecord;

-- Gain projection, totals by PenID, Sex: each animal once, by the record that takes its share;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultProjection_PenSexSum
SELECT r.PenID, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.PenID, r.Sex ORDER BY r.PenID, r.Sex;

-- Gain projection, means by PenID, Sex: each animal once, by the record that takes its share;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultProjection_PenSexAvg
SELECT r.PenID, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.PenID, r.Sex ORDER BY r.PenID, r.Sex;

-- Gain projection, totals by PenID: each animal once, by the record that takes its share;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultProjection_PenSum
SELECT r.PenID, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.PenID ORDER BY r.PenID;

-- Gain projection, means by PenID: each animal once, by the record that takes its share; weights
-- and intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultProjection_PenAvg
SELECT r.PenID, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.PenID ORDER BY r.PenID;

-- Gain projection, totals by OwnerRecord, Sex: each animal once, by the record that takes its
-- share; weights and intakes in the unit of the group's animals, or in the window's for a group
-- of both (Unit).
-- @query ResultProjection_OwnerSexSum
SELECT r.OwnerRecord, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.OwnerRecord, r.Sex ORDER BY r.OwnerRecord, r.Sex;

-- Gain projection, means by OwnerRecord, Sex: each animal once, by the record that takes its
-- share; weights and intakes in the unit of the group's animals, or in the window's for a group
-- of both (Unit).
-- @query ResultProjection_OwnerSexAvg
SELECT r.OwnerRecord, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.OwnerRecord, r.Sex ORDER BY r.OwnerRecord, r.Sex;

-- Gain projection, totals by OwnerRecord: each animal once, by the record that takes its share;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultProjection_OwnerSum
SELECT r.OwnerRecord, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.OwnerRecord ORDER BY r.OwnerRecord;

-- Gain projection, means by OwnerRecord: each animal once, by the record that takes its share;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultProjection_OwnerAvg
SELECT r.OwnerRecord, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.OwnerRecord ORDER BY r.OwnerRecord;

-- Gain projection, totals by Sex: each animal once, by the record that takes its share; weights
-- and intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultProjection_SexSum
SELECT r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.Sex ORDER BY r.Sex;

-- Gain projection, means by Sex: each animal once, by the record that takes its share; weights
-- and intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultProjection_SexAvg
SELECT r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID WHERE r.Share = 1 GROUP BY r.Sex ORDER BY r.Sex;

-- Feed requirement, totals by PenID, OwnerRecord, Sex: each animal once, by its last computed
-- period; weights and intakes in the unit of the group's animals, or in the window's for a group
-- of both (Unit).
-- @query ResultPerformance_PenOwnerSexSum
SELECT r.PenID, r.OwnerRecord, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.OwnerRecord, r.Sex ORDER BY r.PenID, r.OwnerRecord, r.Sex;

-- Feed requirement, means by PenID, OwnerRecord, Sex: each animal once, by its last computed
-- period; weights and intakes in the unit of the group's animals, or in the window's for a group
-- of both (Unit).
-- @query ResultPerformance_PenOwnerSexAvg
SELECT r.PenID, r.OwnerRecord, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oADG * r.KgFactor), Avg(p.oADG * r.LbFactor)) AS oADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oDMI * r.KgFactor), Avg(p.oDMI * r.LbFactor)) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.OwnerRecord, r.Sex ORDER BY r.PenID, r.OwnerRecord, r.Sex;

-- Feed requirement, totals by PenID, OwnerRecord: each animal once, by its last computed period;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultPerformance_PenOwnerSum
SELECT r.PenID, r.OwnerRecord, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.OwnerRecord ORDER BY r.PenID, r.OwnerRecord;

-- Feed requirement, means by PenID, OwnerRecord: each animal once, by its last computed period;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultPerformance_PenOwnerAvg
SELECT r.PenID, r.OwnerRecord, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oADG * r.KgFactor), Avg(p.oADG * r.LbFactor)) AS oADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oDMI * r.KgFactor), Avg(p.oDMI * r.LbFactor)) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.OwnerRecord ORDER BY r.PenID, r.OwnerRecord;

-- Feed requirement, totals by PenID, Sex: each animal once, by its last computed period; weights
-- and intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultPerformance_PenSexSum
SELECT r.PenID, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.Sex ORDER BY r.PenID, r.Sex;

-- Feed requirement, means by PenID, Sex: each animal once, by its last computed period; weights
-- and intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultPerformance_PenSexAvg
SELECT r.PenID, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oADG * r.KgFactor), Avg(p.oADG * r.LbFactor)) AS oADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oDMI * r.KgFactor), Avg(p.oDMI * r.LbFactor)) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.Sex ORDER BY r.PenID, r.Sex;

-- Feed requirement, totals by PenID: each animal once, by its last computed period; weights and
-- intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultPerformance_PenSum
SELECT r.PenID, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID ORDER BY r.PenID;

-- Feed requirement, means by PenID: each animal once, by its last computed period; weights and
-- intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultPerformance_PenAvg
SELECT r.PenID, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oADG * r.KgFactor), Avg(p.oADG * r.LbFactor)) AS oADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oDMI * r.KgFactor), Avg(p.oDMI * r.LbFactor)) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID ORDER BY r.PenID;

-- Feed requirement, totals by OwnerRecord, Sex: each animal once, by its last computed period;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultPerformance_OwnerSexSum
SELECT r.OwnerRecord, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.OwnerRecord, r.Sex ORDER BY r.OwnerRecord, r.Sex;

-- Feed requirement, means by OwnerRecord, Sex: each animal once, by its last computed period;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultPerformance_OwnerSexAvg
SELECT r.OwnerRecord, r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oADG * r.KgFactor), Avg(p.oADG * r.LbFactor)) AS oADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oDMI * r.KgFactor), Avg(p.oDMI * r.LbFactor)) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.OwnerRecord, r.Sex ORDER BY r.OwnerRecord, r.Sex;

-- Feed requirement, totals by OwnerRecord: each animal once, by its last computed period;
-- weights and intakes in the unit of the group's animals, or in the window's for a group of both
-- (Unit).
-- @query ResultPerformance_OwnerSum
SELECT r.OwnerRecord, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.OwnerRecord ORDER BY r.OwnerRecord;

-- Feed requirement, means by OwnerRecord: each animal once, by its last computed period; weights
-- and intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultPerformance_OwnerAvg
SELECT r.OwnerRecord, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oADG * r.KgFactor), Avg(p.oADG * r.LbFactor)) AS oADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oDMI * r.KgFactor), Avg(p.oDMI * r.LbFactor)) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.OwnerRecord ORDER BY r.OwnerRecord;

-- Feed requirement, totals by Sex: each animal once, by its last computed period; weights and
-- intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultPerformance_SexSum
SELECT r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.StartBW * r.KgFactor), Sum(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.EndBW * r.KgFactor), Sum(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.pTotalDMI * r.KgFactor), Sum(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Sum(p.cTotalDMI * r.KgFactor), Sum(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.Sex ORDER BY r.Sex;

-- Feed requirement, means by Sex: each animal once, by its last computed period; weights and
-- intakes in the unit of the group's animals, or in the window's for a group of both (Unit).
-- @query ResultPerformance_SexAvg
SELECT r.Sex, Count(*) AS Animals, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, 'kg', 'lb') AS Unit, Avg(p.DOF) AS DOF, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.StartBW * r.KgFactor), Avg(p.StartBW * r.LbFactor)) AS StartBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.EndBW * r.KgFactor), Avg(p.EndBW * r.LbFactor)) AS EndBW, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pADG * r.KgFactor), Avg(p.pADG * r.LbFactor)) AS pADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pDMI * r.KgFactor), Avg(p.pDMI * r.LbFactor)) AS pDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.pTotalDMI * r.KgFactor), Avg(p.pTotalDMI * r.LbFactor)) AS pTotalDMI, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.cTotalDMI * r.KgFactor), Avg(p.cTotalDMI * r.LbFactor)) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oADG * r.KgFactor), Avg(p.oADG * r.LbFactor)) AS oADG, IIf(IIf(Min(r.Metric) = Max(r.Metric), Min(r.Metric), Max(r.WindowMetric)) = 1, Avg(p.oDMI * r.KgFactor), Avg(p.oDMI * r.LbFactor)) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.Sex ORDER BY r.Sex;
