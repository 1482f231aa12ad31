-- The stored queries that an individual management database made from an earlier template
-- holds where the present template differs: ResultTemp then carried copies of the figures, and
-- the user-input AFSBW queries overwrote weights already present. Tests lay these over a fresh
-- database to stand for such a database.

-- @query UpdateAFSBWUserShrunk
UPDATE Animal SET cAFSBW = Round(FinalBW, 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = True;

-- @query UpdateAFSBWUserNotShrunk
UPDATE Animal SET cAFSBW = Round(FinalBW * 0.96, 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = False;

-- @query CreateProjectionResultTemp
CREATE TABLE ResultTemp AS SELECT Projection.ProjectionRecord AS RecordID, Projection.AnimalRecord, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Projection.Metric, Projection.DOF, Projection.StartBW, Projection.EndBW, Projection.pADG, Projection.pDMI, Projection.pTotalDMI, Projection.cTotalDMI, Projection.pFeedEff, Projection.iEBF, Projection.fEBF, Projection.PredYG, Projection.pFeedCost, Projection.cFeedCost, Projection.TotalCost, Projection.grosssale, Projection.NetReturn, Projection.FeedCostperGain, Projection.TotalCostperGain, Projection.BrkEven, Projection.SaleBrkEven, Projection.PurchaseBrkEven FROM Projection INNER JOIN Animal ON Animal.AnimalRecord = Projection.AnimalRecord;

-- @query CreatePerformanceResultTemp
CREATE TABLE ResultTemp AS SELECT Period.PeriodRecord AS RecordID, Period.AnimalRecord, Period.PerDate, Period.oADG, Period.oDMI, Animal.AnimalID, Animal.PenID, Animal.OwnerRecord, Animal.Sex, Period.Metric, Period.DOF, Period.StartBW, Period.EndBW, Period.pADG, Period.pDMI, Period.pTotalDMI, Period.cTotalDMI, Period.pFeedEff, Period.iEBF, Period.fEBF, Period.PredYG, Period.pFeedCost, Period.cFeedCost, Period.TotalCost, Period.grosssale, Period.NetReturn, Period.FeedCostperGain, Period.TotalCostperGain, Period.BrkEven, Period.SaleBrkEven, Period.PurchaseBrkEven, IIf(Period.PerDate = (SELECT Max(p.PerDate) FROM Period AS p WHERE p.AnimalRecord = Period.AnimalRecord AND p.pTotalDMI IS NOT NULL), 1, 0) AS LastPeriod FROM Period INNER JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord WHERE Period.pTotalDMI IS NOT NULL;

-- @query ResultProjection_Individual
SELECT * FROM ResultTemp ORDER BY PenID, AnimalRecord, RecordID;

-- @query ResultPerformance_Individual
SELECT * FROM ResultTemp WHERE LastPeriod = 1 ORDER BY PenID, AnimalRecord;

-- @query ResultPerformance_Individual_AllPeriods
SELECT * FROM ResultTemp ORDER BY PenID, AnimalRecord, PerDate;

-- @query ResultProjection_PenOwnerSexSum
SELECT PenID, OwnerRecord, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, OwnerRecord, Sex ORDER BY PenID, OwnerRecord, Sex;

-- @query ResultProjection_PenOwnerSexAvg
SELECT PenID, OwnerRecord, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, OwnerRecord, Sex ORDER BY PenID, OwnerRecord, Sex;

-- @query ResultProjection_PenOwnerSum
SELECT PenID, OwnerRecord, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, OwnerRecord ORDER BY PenID, OwnerRecord;

-- @query ResultProjection_PenOwnerAvg
SELECT PenID, OwnerRecord, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, OwnerRecord ORDER BY PenID, OwnerRecord;

-- @query ResultProjection_PenSexSum
SELECT PenID, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, Sex ORDER BY PenID, Sex;

-- @query ResultProjection_PenSexAvg
SELECT PenID, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID, Sex ORDER BY PenID, Sex;

-- @query ResultProjection_PenSum
SELECT PenID, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID ORDER BY PenID;

-- @query ResultProjection_PenAvg
SELECT PenID, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY PenID ORDER BY PenID;

-- @query ResultProjection_OwnerSexSum
SELECT OwnerRecord, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY OwnerRecord, Sex ORDER BY OwnerRecord, Sex;

-- @query ResultProjection_OwnerSexAvg
SELECT OwnerRecord, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY OwnerRecord, Sex ORDER BY OwnerRecord, Sex;

-- @query ResultProjection_OwnerSum
SELECT OwnerRecord, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY OwnerRecord ORDER BY OwnerRecord;

-- @query ResultProjection_OwnerAvg
SELECT OwnerRecord, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY OwnerRecord ORDER BY OwnerRecord;

-- @query ResultProjection_SexSum
SELECT Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp GROUP BY Sex ORDER BY Sex;

-- @query ResultProjection_SexAvg
SELECT Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn FROM ResultTemp GROUP BY Sex ORDER BY Sex;

-- @query ResultPerformance_PenOwnerSexSum
SELECT PenID, OwnerRecord, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, OwnerRecord, Sex ORDER BY PenID, OwnerRecord, Sex;

-- @query ResultPerformance_PenOwnerSexAvg
SELECT PenID, OwnerRecord, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, OwnerRecord, Sex ORDER BY PenID, OwnerRecord, Sex;

-- @query ResultPerformance_PenOwnerSum
SELECT PenID, OwnerRecord, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, OwnerRecord ORDER BY PenID, OwnerRecord;

-- @query ResultPerformance_PenOwnerAvg
SELECT PenID, OwnerRecord, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, OwnerRecord ORDER BY PenID, OwnerRecord;

-- @query ResultPerformance_PenSexSum
SELECT PenID, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, Sex ORDER BY PenID, Sex;

-- @query ResultPerformance_PenSexAvg
SELECT PenID, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID, Sex ORDER BY PenID, Sex;

-- @query ResultPerformance_PenSum
SELECT PenID, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID ORDER BY PenID;

-- @query ResultPerformance_PenAvg
SELECT PenID, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY PenID ORDER BY PenID;

-- @query ResultPerformance_OwnerSexSum
SELECT OwnerRecord, Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY OwnerRecord, Sex ORDER BY OwnerRecord, Sex;

-- @query ResultPerformance_OwnerSexAvg
SELECT OwnerRecord, Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY OwnerRecord, Sex ORDER BY OwnerRecord, Sex;

-- @query ResultPerformance_OwnerSum
SELECT OwnerRecord, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY OwnerRecord ORDER BY OwnerRecord;

-- @query ResultPerformance_OwnerAvg
SELECT OwnerRecord, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY OwnerRecord ORDER BY OwnerRecord;

-- @query ResultPerformance_SexSum
SELECT Sex, Count(*) AS Animals, Sum(StartBW) AS StartBW, Sum(EndBW) AS EndBW, Sum(pTotalDMI) AS pTotalDMI, Sum(cTotalDMI) AS cTotalDMI, Sum(pFeedCost) AS pFeedCost, Sum(cFeedCost) AS cFeedCost, Sum(TotalCost) AS TotalCost, Sum(grosssale) AS grosssale, Sum(NetReturn) AS NetReturn FROM ResultTemp WHERE LastPeriod = 1 GROUP BY Sex ORDER BY Sex;

-- @query ResultPerformance_SexAvg
SELECT Sex, Count(*) AS Animals, Avg(DOF) AS DOF, Avg(StartBW) AS StartBW, Avg(EndBW) AS EndBW, Avg(pADG) AS pADG, Avg(pDMI) AS pDMI, Avg(pTotalDMI) AS pTotalDMI, Avg(cTotalDMI) AS cTotalDMI, Avg(pFeedEff) AS pFeedEff, Avg(fEBF) AS fEBF, Avg(PredYG) AS PredYG, Avg(pFeedCost) AS pFeedCost, Avg(cFeedCost) AS cFeedCost, Avg(TotalCost) AS TotalCost, Avg(grosssale) AS grosssale, Avg(NetReturn) AS NetReturn, Avg(oADG) AS oADG, Avg(oDMI) AS oDMI FROM ResultTemp WHERE LastPeriod = 1 GROUP BY Sex ORDER BY Sex;
