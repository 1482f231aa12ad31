-- Every text of a stored query that a template database of this program has shipped, the
-- present template's texts included, oldest first; a query may come with several texts.
-- When a database is opened, its AFSBW computed or its feed allocated, a stored query whose
-- text is one of these is brought to the text of the present template; any other text is the
-- user's own and stays as it is. The file ships beside Default.MDB as EarlierQueries.sql.
-- When a query of queries.sql changes, add its new text: scripts/collect-earlier-queries.

-- @query DeletepADG
UPDATE Animal SET pADG = Null;

-- @query DeleteEBFandCF
UPDATE Animal SET EBF = Null, CF = Null, cYG = Null;

-- @query ComputeMarblingScores
UPDATE Animal SET MrbScore = (SELECT Marbling.Score FROM Marbling WHERE Marbling.Degree = Trim(Animal.Marbling)) WHERE Animal.Marbling IS NOT NULL;

-- @query ComputeMrbfromIMF
UPDATE Animal SET MrbIMF = (SELECT Max(Marbling.Score) FROM Marbling WHERE Marbling.IMF <= Animal.IMF) WHERE Animal.IMF > 0;

-- @query UpdateEBFCarcassEnglish
UPDATE Animal SET EBF = Round(17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516), 2), CF = Round(((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) - 0.604, 2) WHERE Metric = False AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') NOT LIKE 'B%' AND LMA > 0 AND Nz(MrbScore, MrbIMF) > 0;

-- @query UpdateEBFCarcassEnglishBulls
UPDATE Animal SET EBF = Round((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) - 2.5, 2), CF = Round((((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) - 2.5) + 0.647) / 0.9246, 2), cYG = Round(0.127 * ((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * (LMA * 6.4516)) - 2.5) - 0.604, 2) WHERE Metric = False AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') LIKE 'B%' AND LMA > 0 AND Nz(MrbScore, MrbIMF) > 0;

-- @query UpdateEBFUSEnglishBulls
UPDATE Animal SET EBF = Round(((2.5 + 2.5 * BackFat + 0.2 * Nz(KPH, 0) + 0.0038 * HCW - 0.32 * LMA) + 0.604) / 0.127, 2), CF = Round(((((2.5 + 2.5 * BackFat + 0.2 * Nz(KPH, 0) + 0.0038 * HCW - 0.32 * LMA) + 0.604) / 0.127) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (((2.5 + 2.5 * BackFat + 0.2 * Nz(KPH, 0) + 0.0038 * HCW - 0.32 * LMA) + 0.604) / 0.127) - 0.604, 2) WHERE Metric = False AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') LIKE 'B%' AND LMA > 0 AND Nz(Nz(MrbScore, MrbIMF), 0) = 0;

-- @query UpdateEBFCarcassEnglish_noLMA
UPDATE Animal SET EBF = Round(17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * (HCW - 600)) * 6.4516), 2), CF = Round(((17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * (HCW - 600)) * 6.4516)) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (17.76207 + 4.68142 * (BackFat * 2.54) + 0.01945 * (HCW * 0.4536) + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * (HCW - 600)) * 6.4516)) - 0.604, 2) WHERE Metric = False AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') NOT LIKE 'B%' AND Nz(LMA, 0) = 0 AND Nz(MrbScore, MrbIMF) > 0;

-- @query UpdateEBFCarcassMetric
UPDATE Animal SET EBF = Round(17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA, 2), CF = Round(((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) - 0.604, 2) WHERE Metric = True AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') NOT LIKE 'B%' AND LMA > 0 AND Nz(MrbScore, MrbIMF) > 0;

-- @query UpdateEBFCarcassMetricBulls
UPDATE Animal SET EBF = Round((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) - 2.5, 2), CF = Round((((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) - 2.5) + 0.647) / 0.9246, 2), cYG = Round(0.127 * ((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * LMA) - 2.5) - 0.604, 2) WHERE Metric = True AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') LIKE 'B%' AND LMA > 0 AND Nz(MrbScore, MrbIMF) > 0;

-- @query UpdateEBFUSMetricBulls
UPDATE Animal SET EBF = Round(((2.5 + 2.5 * (BackFat / 2.54) + 0.2 * Nz(KPH, 0) + 0.0038 * (HCW / 0.4536) - 0.32 * (LMA / 6.4516)) + 0.604) / 0.127, 2), CF = Round(((((2.5 + 2.5 * (BackFat / 2.54) + 0.2 * Nz(KPH, 0) + 0.0038 * (HCW / 0.4536) - 0.32 * (LMA / 6.4516)) + 0.604) / 0.127) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (((2.5 + 2.5 * (BackFat / 2.54) + 0.2 * Nz(KPH, 0) + 0.0038 * (HCW / 0.4536) - 0.32 * (LMA / 6.4516)) + 0.604) / 0.127) - 0.604, 2) WHERE Metric = True AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') LIKE 'B%' AND LMA > 0 AND Nz(Nz(MrbScore, MrbIMF), 0) = 0;

-- @query UpdateEBFCarcassMetric_noLMA
UPDATE Animal SET EBF = Round(17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * ((HCW / 0.4536) - 600)) * 6.4516), 2), CF = Round(((17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * ((HCW / 0.4536) - 600)) * 6.4516)) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (17.76207 + 4.68142 * BackFat + 0.01945 * HCW + 0.81855 * Nz(MrbScore, MrbIMF) - 0.06754 * ((11 + 0.012 * ((HCW / 0.4536) - 600)) * 6.4516)) - 0.604, 2) WHERE Metric = True AND HCW > 0 AND BackFat > 0 AND Nz(Sex, '') NOT LIKE 'B%' AND Nz(LMA, 0) = 0 AND Nz(MrbScore, MrbIMF) > 0;

-- @query UpdateEBFfromHCWandYGEnglish
UPDATE Animal SET EBF = Round((YG + 0.604) / 0.127, 2), CF = Round((((YG + 0.604) / 0.127) + 0.647) / 0.9246, 2), cYG = Round(0.127 * ((YG + 0.604) / 0.127) - 0.604, 2) WHERE Metric = False AND YG > 0 AND HCW > 0;

-- @query UpdateEBFfromHCWandYGMetric
UPDATE Animal SET EBF = Round((YG + 0.604) / 0.127, 2), CF = Round((((YG + 0.604) / 0.127) + 0.647) / 0.9246, 2), cYG = Round(0.127 * ((YG + 0.604) / 0.127) - 0.604, 2) WHERE Metric = True AND YG > 0 AND HCW > 0;

-- @query UpdateAFSBWUserShrunk
UPDATE Animal SET cAFSBW = Round(FinalBW, 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = True;

-- @query UpdateAFSBWUserShrunk
UPDATE Animal SET cAFSBW = Round(FinalBW, 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = True AND cAFSBW IS NULL;

-- @query UpdateAFSBWUserNotShrunk
UPDATE Animal SET cAFSBW = Round(FinalBW * 0.96, 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = False;

-- @query UpdateAFSBWUserNotShrunk
UPDATE Animal SET cAFSBW = Round(FinalBW * 0.96, 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = False AND cAFSBW IS NULL;

-- @query UpdateAFSBWUserNotShrunk
PARAMETERS FullToShrunkBW Double; UPDATE Animal SET cAFSBW = Round(FinalBW * [FullToShrunkBW], 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = False;

-- @query UpdateAFSBWCarcassMetric
UPDATE Animal SET cAFSBW = Round(((1.316 * HCW + 32.29) + (28 - EBF) * 14.26) / 0.891, 2) WHERE Metric = True AND HCW > 0 AND EBF > 0;

-- @query UpdateAFSBWCarcassEnglish
UPDATE Animal SET cAFSBW = Round((((1.316 * (HCW * 0.4536) + 32.29) + (28 - EBF) * 14.26) / 0.891) / 0.4536, 2) WHERE Metric = False AND HCW > 0 AND EBF > 0;

-- @query UpdateAFSBWCarcassMetricConditional
UPDATE Animal SET cAFSBW = Round(((1.316 * HCW + 32.29) + (28 - EBF) * 14.26) / 0.891, 2) WHERE Metric = True AND HCW > 0 AND EBF > 0 AND cAFSBW IS NULL;

-- @query UpdateAFSBWCarcassEnglishConditional
UPDATE Animal SET cAFSBW = Round((((1.316 * (HCW * 0.4536) + 32.29) + (28 - EBF) * 14.26) / 0.891) / 0.4536, 2) WHERE Metric = False AND HCW > 0 AND EBF > 0 AND cAFSBW IS NULL;

-- @query UpdateAFSBWHipHeightMaleEnglish
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((366.52 + 33.35 * (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age > 0;

-- @query UpdateAFSBWHipHeightMaleEnglish
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((366.52 + 33.35 * (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4)) >= 1 AND (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4)) <= 9;

-- @query UpdateAFSBWHipHeightMaleMetric
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(366.52 + 33.35 * (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age > 0;

-- @query UpdateAFSBWHipHeightMaleMetric
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(366.52 + 33.35 * (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)) >= 1 AND (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)) <= 9;

-- @query UpdateAFSBWHipHeightFemaleEnglish
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((293.2 + 26.7 * (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND (Nz(Sex, '') LIKE 'H%' OR Nz(Sex, '') LIKE 'C%') AND HipHeight > 0 AND Age > 0;

-- @query UpdateAFSBWHipHeightFemaleEnglish
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((293.2 + 26.7 * (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND Nz(Sex, '') LIKE 'H%' AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4)) >= 1 AND (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4)) <= 9;

-- @query UpdateAFSBWHipHeightFemaleMetric
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(293.2 + 26.7 * (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND (Nz(Sex, '') LIKE 'H%' OR Nz(Sex, '') LIKE 'C%') AND HipHeight > 0 AND Age > 0;

-- @query UpdateAFSBWHipHeightFemaleMetric
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(293.2 + 26.7 * (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND Nz(Sex, '') LIKE 'H%' AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)) >= 1 AND (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)) <= 9;

-- @query UpdateAFSBWHipHeightMaleEnglishConditional
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((366.52 + 33.35 * (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age > 0 AND cAFSBW IS NULL;

-- @query UpdateAFSBWHipHeightMaleEnglishConditional
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((366.52 + 33.35 * (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4)) >= 1 AND (-11.548 + 0.4878 * HipHeight - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * HipHeight * (Age * 30.4)) <= 9 AND cAFSBW IS NULL;

-- @query UpdateAFSBWHipHeightMaleMetricConditional
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(366.52 + 33.35 * (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age > 0 AND cAFSBW IS NULL;

-- @query UpdateAFSBWHipHeightMaleMetricConditional
UPDATE Animal SET cFrameScore = Round(-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(366.52 + 33.35 * (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND (Nz(Sex, '') LIKE 'B%' OR Nz(Sex, '') LIKE 'S%') AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)) >= 1 AND (-11.548 + 0.4878 * (HipHeight / 2.54) - 0.0289 * (Age * 30.4) + 0.00001947 * (Age * 30.4) * (Age * 30.4) + 0.0000334 * (HipHeight / 2.54) * (Age * 30.4)) <= 9 AND cAFSBW IS NULL;

-- @query UpdateAFSBWHipHeightFemaleEnglishConditional
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((293.2 + 26.7 * (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND (Nz(Sex, '') LIKE 'H%' OR Nz(Sex, '') LIKE 'C%') AND HipHeight > 0 AND Age > 0 AND cAFSBW IS NULL;

-- @query UpdateAFSBWHipHeightFemaleEnglishConditional
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4), 2), cAFSBW = Round((293.2 + 26.7 * (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4))) / 0.4536, 2) WHERE Metric = False AND Nz(Sex, '') LIKE 'H%' AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4)) >= 1 AND (-11.7086 + 0.4723 * HipHeight - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * HipHeight * (Age * 30.4)) <= 9 AND cAFSBW IS NULL;

-- @query UpdateAFSBWHipHeightFemaleMetricConditional
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(293.2 + 26.7 * (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND (Nz(Sex, '') LIKE 'H%' OR Nz(Sex, '') LIKE 'C%') AND HipHeight > 0 AND Age > 0 AND cAFSBW IS NULL;

-- @query UpdateAFSBWHipHeightFemaleMetricConditional
UPDATE Animal SET cFrameScore = Round(-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4), 2), cAFSBW = Round(293.2 + 26.7 * (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)), 2) WHERE Metric = True AND Nz(Sex, '') LIKE 'H%' AND HipHeight > 0 AND Age >= 5 AND Age <= 21 AND (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)) >= 1 AND (-11.7086 + 0.4723 * (HipHeight / 2.54) - 0.0239 * (Age * 30.4) + 0.0000146 * (Age * 30.4) * (Age * 30.4) + 0.0000759 * (HipHeight / 2.54) * (Age * 30.4)) <= 9 AND cAFSBW IS NULL;

-- @query UpdateEBFandCFfromAFSBWEnglish
UPDATE Animal SET EBF = Round(28 - (0.891 * (cAFSBW * 0.4536) - (1.316 * (HCW * 0.4536) + 32.29)) / 14.26, 2), CF = Round(((28 - (0.891 * (cAFSBW * 0.4536) - (1.316 * (HCW * 0.4536) + 32.29)) / 14.26) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (28 - (0.891 * (cAFSBW * 0.4536) - (1.316 * (HCW * 0.4536) + 32.29)) / 14.26) - 0.604, 2) WHERE Metric = False AND cAFSBW > 0 AND HCW > 0;

-- @query UpdateEBFandCFfromAFSBWMetric
UPDATE Animal SET EBF = Round(28 - (0.891 * cAFSBW - (1.316 * HCW + 32.29)) / 14.26, 2), CF = Round(((28 - (0.891 * cAFSBW - (1.316 * HCW + 32.29)) / 14.26) + 0.647) / 0.9246, 2), cYG = Round(0.127 * (28 - (0.891 * cAFSBW - (1.316 * HCW + 32.29)) / 14.26) - 0.604, 2) WHERE Metric = True AND cAFSBW > 0 AND HCW > 0;

-- @query ComputeDietCost1
CREATE TABLE TEMP AS SELECT DietRecord, Sum(AsFed * DM / 100) AS DMFed FROM Feed GROUP BY DietRecord;

-- @query ComputeDietCost2
UPDATE Feed SET DMFed = AsFed * DM / 100, FeedCost = AsFed * Price, DMPercent = Round(100 * (AsFed * DM / 100) / (SELECT TEMP.DMFed FROM TEMP WHERE TEMP.DietRecord = Feed.DietRecord), 2);

-- @query ComputeDietCost3
CREATE TABLE TEMP AS SELECT DietRecord, Sum(DMFed) AS DMFed, Sum(FeedCost) AS FeedCost FROM Feed GROUP BY DietRecord;

-- @query ComputeDietCost4
UPDATE Diet SET FeedFed = (SELECT TEMP.DMFed FROM TEMP WHERE TEMP.DietRecord = Diet.DietRecord), FeedFedCost = (SELECT TEMP.FeedCost FROM TEMP WHERE TEMP.DietRecord = Diet.DietRecord) WHERE DietRecord IN (SELECT DietRecord FROM TEMP);

-- @query UpdateDietCost
UPDATE Diet SET DietCost = Round(FeedFedCost / FeedFed, 4) WHERE FeedFed > 0;

-- @query UpdateDietCostConditional
UPDATE Diet SET DietCost = Round(FeedFedCost / FeedFed, 4) WHERE FeedFed > 0 AND Nz(DietCost, 0) = 0;

-- @query DeleteProjection
DELETE FROM Projection;

-- @query SelectPen
SELECT * FROM Pen WHERE PenID IN (SELECT PenID FROM Animal) ORDER BY PenID;

-- @query SelectPenAnimal
PARAMETERS PenRecordID Long; SELECT * FROM Animal WHERE PenID = [PenRecordID] ORDER BY AnimalRecord;

-- @query SelectPenAnimalPeriod
PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.*, Period.* FROM Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] ORDER BY Period.PerDate;

-- @query SelectPenAnimalPeriod
PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Period.* FROM Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] ORDER BY Period.PerDate;

-- @query SelectPenAnimalDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.*, Diet.*, (SELECT Max(Period.PerDate) FROM Period WHERE Period.AnimalRecord = Animal.AnimalRecord) AS PerDate FROM (Animal INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND (Animal.iDate IS NULL OR DateAdd('d', Nz(Diet.Days, 0), Diet.iDate) > Animal.iDate) ORDER BY Diet.iDate;

-- @query SelectPenAnimalDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, (SELECT Max(Period.PerDate) FROM Period WHERE Period.AnimalRecord = Animal.AnimalRecord) AS PerDate FROM (Animal INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND (Animal.iDate IS NULL OR DateAdd('d', Nz(Diet.Days, 0), Diet.iDate) > Animal.iDate) ORDER BY Diet.iDate;

-- @query SelectPenAnimalDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, (SELECT Max(Period.PerDate) FROM Period WHERE Period.AnimalRecord = Animal.AnimalRecord) AS PerDate FROM (Animal INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND Diet.iDate IS NOT NULL ORDER BY Diet.iDate, Diet.DietRecord;

-- @query SelectPenAnimalDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, (SELECT Max(Period.PerDate) FROM Period WHERE Period.AnimalRecord = Animal.AnimalRecord) AS PerDate FROM (Animal INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND Diet.iDate IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Diet AS Later WHERE Later.PenRecord = Diet.PenRecord AND Later.iDate > Diet.iDate AND Later.iDate <= Animal.iDate) ORDER BY Diet.iDate, Diet.DietRecord;

-- @query SelectPenAnimalPeriodDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long, PeriodDate DateTime; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, Period.PeriodRecord, Period.PerDate, Period.PerBW, Period.IspBWShrunk, Period.oADG, Period.oDMI, Period.Metric, IIf(Period.HCW > 0, Period.HCW, Animal.HCW) AS HCW FROM ((Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord) INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND Period.PerDate = [PeriodDate] AND Diet.iDate < Period.PerDate AND (Animal.iDate IS NULL OR DateAdd('d', Nz(Diet.Days, 0), Diet.iDate) > Animal.iDate) ORDER BY Diet.iDate;

-- @query SelectPenAnimalPeriodDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long, PeriodDate DateTime; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, Period.PeriodRecord, Period.PerDate, Period.PerBW, Period.IspBWShrunk, Period.oADG, Period.oDMI, Period.Metric, Period.HCW FROM ((Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord) INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND Period.PeriodRecord = (SELECT Min(SameDate.PeriodRecord) FROM Period AS SameDate WHERE SameDate.AnimalRecord = Animal.AnimalRecord AND SameDate.PerDate = [PeriodDate]) AND Diet.iDate < Period.PerDate ORDER BY Diet.iDate, Diet.DietRecord;

-- @query SelectPenAnimalPeriodDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long, PeriodDate DateTime; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, Period.PeriodRecord, Period.PerDate, Period.PerBW, Period.IspBWShrunk, Period.oADG, Period.oDMI, Period.Metric, Period.HCW FROM ((Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord) INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND Period.PeriodRecord = (SELECT Min(SameDate.PeriodRecord) FROM Period AS SameDate WHERE SameDate.AnimalRecord = Animal.AnimalRecord AND SameDate.PerDate = [PeriodDate]) AND Diet.iDate < Period.PerDate AND NOT EXISTS (SELECT 1 FROM Diet AS Later WHERE Later.PenRecord = Diet.PenRecord AND Later.iDate > Diet.iDate AND Later.iDate <= Animal.iDate) ORDER BY Diet.iDate, Diet.DietRecord;

-- @query SelectPenAnimalPeriodDiet
PARAMETERS PenRecordID Long, AnimalRecordID Long, PeriodDate DateTime; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Diet.*, Period.PeriodRecord, Period.PerDate, Period.PerBW, Period.IspBWShrunk, Period.oADG, Period.oDMI, Period.Metric, Period.HCW FROM ((Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord) INNER JOIN Pen ON Animal.PenID = Pen.PenID) INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = [AnimalRecordID] AND Period.PeriodRecord = (SELECT Min(SameDate.PeriodRecord) FROM Period AS SameDate WHERE SameDate.AnimalRecord = Animal.AnimalRecord AND SameDate.PerDate = [PeriodDate]) AND (Diet.iDate < Period.PerDate OR Diet.iDate <= Animal.iDate) AND NOT EXISTS (SELECT 1 FROM Diet AS Later WHERE Later.PenRecord = Diet.PenRecord AND Later.iDate > Diet.iDate AND Later.iDate <= Animal.iDate) ORDER BY Diet.iDate, Diet.DietRecord;

-- @query SelectDistinctPenAnimalPeriodDiet
PARAMETERS PenRecordID Long; SELECT DISTINCT Period.PeriodRecord, Animal.AnimalRecord, Animal.AnimalID, Animal.Metric, Period.pTotalDMI, Period.pFeedCost, Period.PerDate FROM (Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord) INNER JOIN Pen ON Animal.PenID = Pen.PenID WHERE Animal.PenID = [PenRecordID] AND EXISTS (SELECT 1 FROM Diet WHERE Diet.PenRecord = Pen.PenRecord AND Diet.iDate < Period.PerDate) ORDER BY Animal.AnimalRecord, Period.PerDate;

-- @query SelectDistinctPenAnimalPeriodDiet
PARAMETERS PenRecordID Long; SELECT DISTINCT Period.PeriodRecord, Animal.AnimalRecord, Animal.AnimalID, Animal.Metric, Period.pTotalDMI, Period.pFeedCost, Period.PerDate FROM (Animal INNER JOIN Period ON Animal.AnimalRecord = Period.AnimalRecord) INNER JOIN Pen ON Animal.PenID = Pen.PenID WHERE Animal.PenID = [PenRecordID] AND Period.pTotalDMI IS NOT NULL AND EXISTS (SELECT 1 FROM Diet WHERE Diet.PenRecord = Pen.PenRecord AND Diet.iDate < Period.PerDate) ORDER BY Animal.AnimalRecord, Period.PerDate;

-- @query DietFedCostSummary
PARAMETERS PenRecordID Long; SELECT Sum(Diet.FeedFed) AS TotalFeedFed, Sum(Diet.FeedFedCost) AS TotalFeedFedCost FROM Pen INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Pen.PenID = [PenRecordID] GROUP BY Pen.PenID;

-- @query UpdateFeedFedAndCost
CREATE TABLE TEMP AS SELECT DietRecord, Sum(AsFed * DM / 100) AS DMFed, Sum(AsFed * Price) AS FeedCost FROM Feed GROUP BY DietRecord;

-- @query UpdateFeedFedCost
UPDATE Diet SET FeedFedCost = (SELECT TEMP.FeedCost FROM TEMP WHERE TEMP.DietRecord = Diet.DietRecord) WHERE DietRecord IN (SELECT DietRecord FROM TEMP);

-- @query UpdateFeedFed
UPDATE Diet SET FeedFed = (SELECT TEMP.DMFed FROM TEMP WHERE TEMP.DietRecord = Diet.DietRecord) WHERE DietRecord IN (SELECT DietRecord FROM TEMP);

-- @query CreateProjectionResultTemp
CREATE TABLE ResultTemp AS SELECT Projection.ProjectionRecord AS RecordID, Projection.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Projection.Metric, Projection.DOF, Projection.StartBW, Projection.EndBW, Projection.pADG, Projection.pDMI, Projection.pTotalDMI, Projection.cTotalDMI, Projection.pFeedEff, Projection.iEBF, Projection.fEBF, Projection.PredYG, Projection.pFeedCost, Projection.cFeedCost, Projection.TotalCost, Projection.grosssale, Projection.NetReturn, Projection.FeedCostperGain, Projection.TotalCostperGain, Projection.BrkEven, Projection.SaleBrkEven, Projection.PurchaseBrkEven FROM Projection INNER JOIN Animal ON Animal.AnimalRecord = Projection.AnimalRecord;

-- @query CreateProjectionResultTemp
CREATE TABLE ResultTemp AS SELECT Projection.ProjectionRecord AS RecordID, Projection.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex FROM Projection INNER JOIN Animal ON Animal.AnimalRecord = Projection.AnimalRecord;

-- @query CreatePerformanceResultTemp
CREATE TABLE ResultTemp AS SELECT Period.PeriodRecord AS RecordID, Period.AnimalRecord, Period.PerDate, Period.oADG, Period.oDMI, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Period.Metric, Period.DOF, Period.StartBW, Period.EndBW, Period.pADG, Period.pDMI, Period.pTotalDMI, Period.cTotalDMI, Period.pFeedEff, Period.iEBF, Period.fEBF, Period.PredYG, Period.pFeedCost, Period.cFeedCost, Period.TotalCost, Period.grosssale, Period.NetReturn, Period.FeedCostperGain, Period.TotalCostperGain, Period.BrkEven, Period.SaleBrkEven, Period.PurchaseBrkEven, IIf(Period.PerDate = (SELECT Max(p.PerDate) FROM Period AS p WHERE p.AnimalRecord = Period.AnimalRecord AND p.pTotalDMI IS NOT NULL), 1, 0) AS LastPeriod FROM Period INNER JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord WHERE Period.pTotalDMI IS NOT NULL;

-- @query CreatePerformanceResultTemp
CREATE TABLE ResultTemp AS SELECT Period.PeriodRecord AS RecordID, Period.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, IIf(Period.PerDate = (SELECT Max(p.PerDate) FROM Period AS p WHERE p.AnimalRecord = Period.AnimalRecord AND p.pTotalDMI IS NOT NULL), 1, 0) AS LastPeriod FROM Period INNER JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord WHERE Period.pTotalDMI IS NOT NULL;

-- @query ResultProjection_Individual
SELECT * FROM ResultTemp ORDER BY PenID, AnimalRecord, RecordID;

-- @query ResultProjection_Individual
SELECT r.RecordID, r.AnimalRecord, r.AnimalID, r.PenID, r.OwnerRecord, r.Sex, p.Metric, p.DOF, p.StartBW, p.EndBW, p.pADG, p.pDMI, p.pTotalDMI, p.pPercentDMI, p.cTotalDMI, p.pFeedEff, p.iEBF, p.fEBF, p.PredYG, p.pFeedCost, p.pPercentFeedCost, p.cFeedCost, p.IntFeed, p.TotalCost, p.grosssale, p.NetReturn, p.FeedCostperGain, p.TotalCostperGain, p.BrkEven, p.SaleBrkEven, p.PurchaseBrkEven FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID ORDER BY r.PenID, r.AnimalRecord, r.RecordID;

-- @query ResultPerformance_Individual
SELECT * FROM ResultTemp WHERE LastPeriod = 1 ORDER BY PenID, AnimalRecord;

-- @query ResultPerformance_Individual
SELECT r.RecordID, r.AnimalRecord, p.PerDate, p.oADG, p.oDMI, r.AnimalID, r.PenID, r.OwnerRecord, r.Sex, p.Metric, p.DOF, p.StartBW, p.EndBW, p.pADG, p.pDMI, p.pTotalDMI, p.pPercentDMI, p.cTotalDMI, p.pFeedEff, p.iEBF, p.fEBF, p.PredYG, p.pFeedCost, p.pPercentFeedCost, p.cFeedCost, p.IntFeed, p.TotalCost, p.grosssale, p.NetReturn, p.FeedCostperGain, p.TotalCostperGain, p.BrkEven, p.SaleBrkEven, p.PurchaseBrkEven, r.LastPeriod FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 ORDER BY r.PenID, r.AnimalRecord;

-- @query ResultPerformance_Individual_AllPeriods
SELECT * FROM ResultTemp ORDER BY PenID, AnimalRecord, PerDate;

-- @query ResultPerformance_Individual_AllPeriods
SELECT r.RecordID, r.AnimalRecord, p.PerDate, p.oADG, p.oDMI, r.AnimalID, r.PenID, r.OwnerRecord, r.Sex, p.Metric, p.DOF, p.StartBW, p.EndBW, p.pADG, p.pDMI, p.pTotalDMI, p.pPercentDMI, p.cTotalDMI, p.pFeedEff, p.iEBF, p.fEBF, p.PredYG, p.pFeedCost, p.pPercentFeedCost, p.cFeedCost, p.IntFeed, p.TotalCost, p.grosssale, p.NetReturn, p.FeedCostperGain, p.TotalCostperGain, p.BrkEven, p.SaleBrkEven, p.PurchaseBrkEven, r.LastPeriod FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID ORDER BY r.PenID, r.AnimalRecord, p.PerDate;

-- @query ResultProjection_PenOwnerSexSum
SELECT PenID, OwnerRecord, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, OwnerRecord, Sex ORDER BY PenID, OwnerRecord, Sex;

-- @query ResultProjection_PenOwnerSexSum
SELECT r.PenID, r.OwnerRecord, r.Sex, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.PenID, r.OwnerRecord, r.Sex ORDER BY r.PenID, r.OwnerRecord, r.Sex;

-- @query ResultProjection_PenOwnerSexAvg
SELECT PenID, OwnerRecord, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, OwnerRecord, Sex ORDER BY PenID, OwnerRecord, Sex;

-- @query ResultProjection_PenOwnerSexAvg
SELECT r.PenID, r.OwnerRecord, r.Sex, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.PenID, r.OwnerRecord, r.Sex ORDER BY r.PenID, r.OwnerRecord, r.Sex;

-- @query ResultProjection_PenOwnerSum
SELECT PenID, OwnerRecord, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, OwnerRecord ORDER BY PenID, OwnerRecord;

-- @query ResultProjection_PenOwnerSum
SELECT r.PenID, r.OwnerRecord, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.PenID, r.OwnerRecord ORDER BY r.PenID, r.OwnerRecord;

-- @query ResultProjection_PenOwnerAvg
SELECT PenID, OwnerRecord, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, OwnerRecord ORDER BY PenID, OwnerRecord;

-- @query ResultProjection_PenOwnerAvg
SELECT r.PenID, r.OwnerRecord, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.PenID, r.OwnerRecord ORDER BY r.PenID, r.OwnerRecord;

-- @query ResultProjection_PenSexSum
SELECT PenID, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, Sex ORDER BY PenID, Sex;

-- @query ResultProjection_PenSexSum
SELECT r.PenID, r.Sex, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.PenID, r.Sex ORDER BY r.PenID, r.Sex;

-- @query ResultProjection_PenSexAvg
SELECT PenID, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, Sex ORDER BY PenID, Sex;

-- @query ResultProjection_PenSexAvg
SELECT r.PenID, r.Sex, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.PenID, r.Sex ORDER BY r.PenID, r.Sex;

-- @query ResultProjection_PenSum
SELECT PenID, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID ORDER BY PenID;

-- @query ResultProjection_PenSum
SELECT r.PenID, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.PenID ORDER BY r.PenID;

-- @query ResultProjection_PenAvg
SELECT PenID, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID ORDER BY PenID;

-- @query ResultProjection_PenAvg
SELECT r.PenID, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.PenID ORDER BY r.PenID;

-- @query ResultProjection_OwnerSexSum
SELECT OwnerRecord, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY OwnerRecord, Sex ORDER BY OwnerRecord, Sex;

-- @query ResultProjection_OwnerSexSum
SELECT r.OwnerRecord, r.Sex, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.OwnerRecord, r.Sex ORDER BY r.OwnerRecord, r.Sex;

-- @query ResultProjection_OwnerSexAvg
SELECT OwnerRecord, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY OwnerRecord, Sex ORDER BY OwnerRecord, Sex;

-- @query ResultProjection_OwnerSexAvg
SELECT r.OwnerRecord, r.Sex, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.OwnerRecord, r.Sex ORDER BY r.OwnerRecord, r.Sex;

-- @query ResultProjection_OwnerSum
SELECT OwnerRecord, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY OwnerRecord ORDER BY OwnerRecord;

-- @query ResultProjection_OwnerSum
SELECT r.OwnerRecord, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.OwnerRecord ORDER BY r.OwnerRecord;

-- @query ResultProjection_OwnerAvg
SELECT OwnerRecord, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY OwnerRecord ORDER BY OwnerRecord;

-- @query ResultProjection_OwnerAvg
SELECT r.OwnerRecord, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.OwnerRecord ORDER BY r.OwnerRecord;

-- @query ResultProjection_SexSum
SELECT Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY Sex ORDER BY Sex;

-- @query ResultProjection_SexSum
SELECT r.Sex, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.Sex ORDER BY r.Sex;

-- @query ResultProjection_SexAvg
SELECT Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY Sex ORDER BY Sex;

-- @query ResultProjection_SexAvg
SELECT r.Sex, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Projection AS p ON p.ProjectionRecord = r.RecordID GROUP BY r.Sex ORDER BY r.Sex;

-- @query ResultPerformance_PenOwnerSexSum
SELECT PenID, OwnerRecord, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, OwnerRecord, Sex ORDER BY PenID, OwnerRecord, Sex;

-- @query ResultPerformance_PenOwnerSexSum
SELECT r.PenID, r.OwnerRecord, r.Sex, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.OwnerRecord, r.Sex ORDER BY r.PenID, r.OwnerRecord, r.Sex;

-- @query ResultPerformance_PenOwnerSexAvg
SELECT PenID, OwnerRecord, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, OwnerRecord, Sex ORDER BY PenID, OwnerRecord, Sex;

-- @query ResultPerformance_PenOwnerSexAvg
SELECT r.PenID, r.OwnerRecord, r.Sex, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, Avg(p.oADG) AS oADG, Avg(p.oDMI) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.OwnerRecord, r.Sex ORDER BY r.PenID, r.OwnerRecord, r.Sex;

-- @query ResultPerformance_PenOwnerSum
SELECT PenID, OwnerRecord, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, OwnerRecord ORDER BY PenID, OwnerRecord;

-- @query ResultPerformance_PenOwnerSum
SELECT r.PenID, r.OwnerRecord, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.OwnerRecord ORDER BY r.PenID, r.OwnerRecord;

-- @query ResultPerformance_PenOwnerAvg
SELECT PenID, OwnerRecord, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, OwnerRecord ORDER BY PenID, OwnerRecord;

-- @query ResultPerformance_PenOwnerAvg
SELECT r.PenID, r.OwnerRecord, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, Avg(p.oADG) AS oADG, Avg(p.oDMI) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.OwnerRecord ORDER BY r.PenID, r.OwnerRecord;

-- @query ResultPerformance_PenSexSum
SELECT PenID, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, Sex ORDER BY PenID, Sex;

-- @query ResultPerformance_PenSexSum
SELECT r.PenID, r.Sex, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.Sex ORDER BY r.PenID, r.Sex;

-- @query ResultPerformance_PenSexAvg
SELECT PenID, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, Sex ORDER BY PenID, Sex;

-- @query ResultPerformance_PenSexAvg
SELECT r.PenID, r.Sex, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, Avg(p.oADG) AS oADG, Avg(p.oDMI) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID, r.Sex ORDER BY r.PenID, r.Sex;

-- @query ResultPerformance_PenSum
SELECT PenID, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID ORDER BY PenID;

-- @query ResultPerformance_PenSum
SELECT r.PenID, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID ORDER BY r.PenID;

-- @query ResultPerformance_PenAvg
SELECT PenID, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID ORDER BY PenID;

-- @query ResultPerformance_PenAvg
SELECT r.PenID, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, Avg(p.oADG) AS oADG, Avg(p.oDMI) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.PenID ORDER BY r.PenID;

-- @query ResultPerformance_OwnerSexSum
SELECT OwnerRecord, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY OwnerRecord, Sex ORDER BY OwnerRecord, Sex;

-- @query ResultPerformance_OwnerSexSum
SELECT r.OwnerRecord, r.Sex, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.OwnerRecord, r.Sex ORDER BY r.OwnerRecord, r.Sex;

-- @query ResultPerformance_OwnerSexAvg
SELECT OwnerRecord, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY OwnerRecord, Sex ORDER BY OwnerRecord, Sex;

-- @query ResultPerformance_OwnerSexAvg
SELECT r.OwnerRecord, r.Sex, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, Avg(p.oADG) AS oADG, Avg(p.oDMI) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.OwnerRecord, r.Sex ORDER BY r.OwnerRecord, r.Sex;

-- @query ResultPerformance_OwnerSum
SELECT OwnerRecord, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY OwnerRecord ORDER BY OwnerRecord;

-- @query ResultPerformance_OwnerSum
SELECT r.OwnerRecord, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.OwnerRecord ORDER BY r.OwnerRecord;

-- @query ResultPerformance_OwnerAvg
SELECT OwnerRecord, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY OwnerRecord ORDER BY OwnerRecord;

-- @query ResultPerformance_OwnerAvg
SELECT r.OwnerRecord, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, Avg(p.oADG) AS oADG, Avg(p.oDMI) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.OwnerRecord ORDER BY r.OwnerRecord;

-- @query ResultPerformance_SexSum
SELECT Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY Sex ORDER BY Sex;

-- @query ResultPerformance_SexSum
SELECT r.Sex, Count(*) AS Animals, Sum(p.StartBW) AS StartBW, Sum(p.EndBW) AS EndBW, Sum(p.pTotalDMI) AS pTotalDMI, Sum(p.cTotalDMI) AS cTotalDMI, Sum(p.pFeedCost) AS pFeedCost, Sum(p.cFeedCost) AS cFeedCost, Sum(p.TotalCost) AS TotalCost, Sum(p.grosssale) AS grosssale, Sum(p.NetReturn) AS NetReturn FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.Sex ORDER BY r.Sex;

-- @query ResultPerformance_SexAvg
SELECT Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY Sex ORDER BY Sex;

-- @query ResultPerformance_SexAvg
SELECT r.Sex, Count(*) AS Animals, Avg(p.DOF) AS DOF, Avg(p.StartBW) AS StartBW, Avg(p.EndBW) AS EndBW, Avg(p.pADG) AS pADG, Avg(p.pDMI) AS pDMI, Avg(p.pTotalDMI) AS pTotalDMI, Avg(p.cTotalDMI) AS cTotalDMI, Avg(p.pFeedEff) AS pFeedEff, Avg(p.fEBF) AS fEBF, Avg(p.PredYG) AS PredYG, Avg(p.pFeedCost) AS pFeedCost, Avg(p.cFeedCost) AS cFeedCost, Avg(p.TotalCost) AS TotalCost, Avg(p.grosssale) AS grosssale, Avg(p.NetReturn) AS NetReturn, Avg(p.oADG) AS oADG, Avg(p.oDMI) AS oDMI FROM ResultTemp AS r INNER JOIN Period AS p ON p.PeriodRecord = r.RecordID WHERE r.LastPeriod = 1 GROUP BY r.Sex ORDER BY r.Sex;
