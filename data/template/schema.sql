-- The tables of the individual management database, as the template database Default.MDB
-- holds them. Built into the template at build time; every working database is a copy.
--
-- Field positions are part of the exchange format: the first field of every table is its key,
-- numbered by the database; the fields the program and the stored queries compute stand at
-- fixed positions (Animal 28, 30, 31, 34 to 38; Period 7 on; Feed 6 on; Diet 11 on; none of
-- Owner; Pen has none above 4). The text after "--" on a field's line is its Description.
--
-- Types: INTEGER a 32-bit whole number, DOUBLE a double, TEXT a text, BOOLEAN a Yes/No field
-- (1 True, 0 False), DATETIME a date serial number (days from 1899-12-30). Numbers have no
-- default: an empty field means "not known", which the readers tell apart from 0.

CREATE TABLE Owner (
  OwnerRecord INTEGER PRIMARY KEY AUTOINCREMENT, -- Record number of the owner, given by the database
  OwnerName TEXT, -- Name of the owner
  Address TEXT, -- Street address
  City TEXT, -- City
  State TEXT, -- State or province
  ZipCode TEXT, -- Postal code
  Phone TEXT, -- Telephone number
  Email TEXT -- Electronic mail address
);

CREATE TABLE Pen (
  PenRecord INTEGER PRIMARY KEY AUTOINCREMENT, -- Record number of the pen, given by the database; diets name their pen by it
  PenID INTEGER, -- Number of the pen as the feedlot knows it; animals name their pen by it
  PenName TEXT, -- Name or location of the pen
  OwnerRecord INTEGER, -- Owner of the pen (OwnerRecord of table Owner)
  Capacity INTEGER -- Number of head the pen holds
);

CREATE TABLE Animal (
  AnimalRecord INTEGER PRIMARY KEY AUTOINCREMENT, -- Record number of the animal, given by the database
  AnimalID TEXT, -- Identification of the animal (ear tag)
  PenID INTEGER, -- Pen of the animal (PenID of table Pen)
  OwnerRecord INTEGER, -- Owner of the animal (OwnerRecord of table Owner)
  Sex TEXT, -- Sex: B bull, S steer, H heifer, C cow
  Beef BOOLEAN DEFAULT 1, -- Beef type (No: dairy type)
  Holstein BOOLEAN DEFAULT 0, -- Holstein breed
  Implants BOOLEAN DEFAULT 0, -- Implanted
  Metric BOOLEAN DEFAULT 1, -- Units of the record: Yes kg, cm, $/kg; No lb, in, $/lb
  Age DOUBLE, -- Age at the start of the feeding, months
  iDate DATETIME, -- Start of the feeding
  iBW DOUBLE, -- Initial body weight, kg or lb
  IsiBWShrunk BOOLEAN DEFAULT 0, -- The initial body weight is a shrunk weight
  iEBFo DOUBLE, -- Observed initial empty body fat, %
  HipHeight DOUBLE, -- Hip height at the start, cm or in
  FinalBW DOUBLE, -- Adjusted final body weight at 28% empty body fat given by the user, kg or lb
  IsFinalBWShrunk BOOLEAN DEFAULT 0, -- The user's final body weight is a shrunk weight
  HCW DOUBLE, -- Hot carcass weight, kg or lb
  rFAT DOUBLE, -- Fat of the 9-11th rib section, %
  BackFat DOUBLE, -- Fat thickness at the 12th rib, cm or in
  LMA DOUBLE, -- Loin muscle area at the 12th rib, cm2 or in2
  KPH DOUBLE, -- Kidney, pelvic and heart fat, %
  YG DOUBLE, -- Observed USDA yield grade
  Marbling TEXT, -- Marbling degree, as named in table Marbling
  IMF DOUBLE, -- Intramuscular fat of the rib eye, %
  Purchase DOUBLE, -- Purchase price, $/kg or $/lb of body weight
  SalePrice DOUBLE, -- Sale price, $/kg or $/lb of carcass weight
  VetMed DOUBLE, -- Veterinary and medicine cost, $/head
  cAFSBW DOUBLE, -- Computed adjusted final shrunk body weight at 28% empty body fat, kg or lb
  Other DOUBLE, -- Other costs, $/head
  EBF DOUBLE, -- Empty body fat at the end, %, computed or entered
  CF DOUBLE, -- Carcass fat at the end, %, computed or entered
  FreightSale DOUBLE, -- Sale freight cost, $/head
  Flag1 BOOLEAN DEFAULT 0, -- Show the daily economics table of this animal during a calculation
  MrbScore DOUBLE, -- Computed marbling score of the marbling degree (4 Slight, 5 Small, 6 Modest)
  MrbIMF DOUBLE, -- Computed marbling score from the intramuscular fat
  pADG DOUBLE, -- Predicted average daily gain of the feeding, kg/d or lb/d
  cFrameScore DOUBLE, -- Computed frame score from hip height and age
  cYG DOUBLE -- Computed yield grade from the empty body fat
);

CREATE TABLE Diet (
  DietRecord INTEGER PRIMARY KEY AUTOINCREMENT, -- Record number of the diet, given by the database
  PenRecord INTEGER, -- Pen fed this diet (PenRecord of table Pen)
  iDate DATETIME, -- First day of the diet
  Days INTEGER, -- Days the diet is fed
  Animals INTEGER, -- Number of animals in the pen on this diet
  RDMI DOUBLE, -- Relative dry matter intake, %
  BCS DOUBLE, -- Body condition score
  Activity DOUBLE, -- Physical activity
  HideCode DOUBLE, -- Hide code
  Me DOUBLE, -- Metabolizable energy of the diet, Mcal/kg or Mcal/lb of dry matter
  Ionophore BOOLEAN DEFAULT 0, -- The diet holds an ionophore
  Metric BOOLEAN DEFAULT 1, -- Units of the record: Yes kg, Mcal/kg, $/kg; No lb, Mcal/lb, $/lb
  NEm DOUBLE, -- Net energy for maintenance, Mcal/kg or Mcal/lb of dry matter; derived from ME when empty
  NEg DOUBLE, -- Net energy for gain, Mcal/kg or Mcal/lb of dry matter; derived from ME when empty
  DietCost DOUBLE, -- Diet cost, $/kg or $/lb of dry matter; computed from the feeds
  FeedFed DOUBLE, -- Dry matter of the feeds fed on this diet, kg or lb
  FeedFedCost DOUBLE -- Cost of the feeds fed on this diet, $
);

CREATE TABLE Feed (
  FeedRecord INTEGER PRIMARY KEY AUTOINCREMENT, -- Record number of the feed, given by the database
  DietRecord INTEGER, -- Diet the feed belongs to (DietRecord of table Diet)
  FeedName TEXT, -- Name of the feed
  DM DOUBLE, -- Dry matter of the feed, %
  Price DOUBLE, -- Price of the feed as fed, $/kg or $/lb in the units of its diet
  AsFed DOUBLE, -- Amount of the feed fed as fed over the diet, kg or lb in the units of its diet
  DMFed DOUBLE, -- Dry matter of the feed fed, kg or lb
  FeedCost DOUBLE, -- Cost of the feed fed, $
  DMPercent DOUBLE -- Share of the feed in the dry matter of its diet, %
);

CREATE TABLE Period (
  PeriodRecord INTEGER PRIMARY KEY AUTOINCREMENT, -- Record number of the period, given by the database
  AnimalRecord INTEGER, -- Animal weighed (AnimalRecord of table Animal)
  PerDate DATETIME, -- Date of the weighing that ends the period
  PerBW DOUBLE, -- Body weight on that date, kg or lb
  IspBWShrunk BOOLEAN DEFAULT 0, -- The body weight is a shrunk weight
  oADG DOUBLE, -- Observed average daily gain, kg/d or lb/d
  oDMI DOUBLE, -- Observed dry matter intake, kg/d or lb/d
  HCW DOUBLE, -- Hot carcass weight, kg or lb, where the animal was harvested
  Metric BOOLEAN DEFAULT 1, -- Units of the record: Yes kg; No lb
  iEBF DOUBLE, -- Initial empty body fat, %
  fEBF DOUBLE, -- Final empty body fat, %
  PredYG DOUBLE, -- Predicted yield grade
  pDMI DOUBLE, -- Predicted mean dry matter intake, kg/d or lb/d
  pFFM DOUBLE, -- Predicted mean feed for maintenance, kg/d or lb/d
  pTotalDMI DOUBLE, -- Predicted total dry matter intake, kg or lb
  pADG DOUBLE, -- Predicted average daily gain, kg/d or lb/d
  StartBW DOUBLE, -- Shrunk body weight at the start, kg or lb
  EndBW DOUBLE, -- Shrunk body weight at the end, kg or lb
  [SRu Body ADG] DOUBLE, -- Body daily gain between the two maturity degrees, kg/d or lb/d
  [SRu Carcass ADG] DOUBLE, -- Carcass daily gain between the two maturity degrees, kg/d or lb/d
  [SRu pDMI] DOUBLE, -- Mean dry matter intake between the two maturity degrees, kg/d or lb/d
  [SRu Body feed efficiency] DOUBLE, -- Body feed efficiency between the two maturity degrees
  [SRu Carcass feed efficiency] DOUBLE, -- Carcass feed efficiency between the two maturity degrees
  [SRu StartBW] DOUBLE, -- Shrunk body weight at the first maturity degree, kg or lb
  [SRu EndBW] DOUBLE, -- Shrunk body weight at the second maturity degree, kg or lb
  b DOUBLE, -- Feed per unit of gain between the two maturity degrees
  pFeedEff DOUBLE, -- Predicted feed efficiency
  pKR DOUBLE, -- Relative growth rate, g/d per kg^0.75
  [SRu KR] DOUBLE, -- Relative growth rate between the two maturity degrees
  k DOUBLE, -- Rate of the growth curve fitted to the weighings
  pFeedCost DOUBLE, -- Predicted feed cost, $
  DOF INTEGER, -- Days on feed
  PurchaseCost DOUBLE, -- Purchase cost, $
  VetMedProcCost DOUBLE, -- Veterinary, medicine and processing cost, $
  OtherCost DOUBLE, -- Other costs, $
  FreightSaleCost DOUBLE, -- Sale freight cost, $
  YardageCost DOUBLE, -- Yardage cost, $
  IntAnimal DOUBLE, -- Interest on the animal, $
  IntFeed DOUBLE, -- Interest on the feed, $
  TotalCost DOUBLE, -- Total cost, $
  CarcassDisc DOUBLE, -- Carcass weight discount, $
  YGDisc DOUBLE, -- Yield grade discount, $
  grosssale DOUBLE, -- Gross sale, $
  NetReturn DOUBLE, -- Net return, $
  FeedCostperGain DOUBLE, -- Feed cost per unit of gain, $/kg or $/lb
  TotalCostperGain DOUBLE, -- Cost other than purchase per unit of gain, $/kg or $/lb
  BrkEven INTEGER, -- Break-even day
  SaleBrkEven DOUBLE, -- Break-even sale price, $ per 100 kg of shrunk weight
  PurchaseBrkEven DOUBLE, -- Break-even purchase price, $ per 100 kg of shrunk weight
  pPercentDMI DOUBLE, -- Share of the pen's predicted dry matter intake
  cTotalDMI DOUBLE, -- Dry matter intake allocated from the pen's feed fed, kg or lb
  pPercentFeedCost DOUBLE, -- Share of the pen's predicted feed cost
  cFeedCost DOUBLE -- Feed cost allocated from the pen's feed cost, $
);

CREATE TABLE Marbling (
  MrbRecord INTEGER PRIMARY KEY AUTOINCREMENT, -- Record number of the marbling degree, given by the database
  Degree TEXT COLLATE NOCASE, -- Marbling degree
  Score DOUBLE, -- Marbling score of the degree
  IMF DOUBLE, -- Intramuscular fat at the start of the degree, %
  QualityGrade TEXT -- USDA quality grade of the degree
);

CREATE TABLE Projection (
  ProjectionRecord INTEGER PRIMARY KEY AUTOINCREMENT, -- Record number of the projection, given by the database
  AnimalRecord INTEGER, -- Animal projected (AnimalRecord of table Animal)
  PenID INTEGER, -- Pen of the animal
  OwnerRecord INTEGER, -- Owner of the animal
  Sex TEXT, -- Sex of the animal
  iEBF DOUBLE, -- Initial empty body fat, %
  fEBF DOUBLE, -- Final empty body fat, %
  PredYG DOUBLE, -- Predicted yield grade
  Metric BOOLEAN DEFAULT 1, -- Units of the record: Yes kg; No lb
  pDMI DOUBLE, -- Predicted mean dry matter intake, kg/d or lb/d
  pFFM DOUBLE, -- Predicted mean feed for maintenance, kg/d or lb/d
  pTotalDMI DOUBLE, -- Predicted total dry matter intake, kg or lb
  pADG DOUBLE, -- Predicted average daily gain, kg/d or lb/d
  StartBW DOUBLE, -- Shrunk body weight at the start, kg or lb
  EndBW DOUBLE, -- Shrunk body weight at the end point, kg or lb
  [SRu Body ADG] DOUBLE, -- Body daily gain between the two maturity degrees, kg/d or lb/d
  [SRu Carcass ADG] DOUBLE, -- Carcass daily gain between the two maturity degrees, kg/d or lb/d
  [SRu pDMI] DOUBLE, -- Mean dry matter intake between the two maturity degrees, kg/d or lb/d
  [SRu Body feed efficiency] DOUBLE, -- Body feed efficiency between the two maturity degrees
  [SRu Carcass feed efficiency] DOUBLE, -- Carcass feed efficiency between the two maturity degrees
  [SRu StartBW] DOUBLE, -- Shrunk body weight at the first maturity degree, kg or lb
  [SRu EndBW] DOUBLE, -- Shrunk body weight at the second maturity degree, kg or lb
  b DOUBLE, -- Feed per unit of gain between the two maturity degrees
  pFeedEff DOUBLE, -- Predicted feed efficiency
  pKR DOUBLE, -- Relative growth rate, g/d per kg^0.75
  [SRu KR] DOUBLE, -- Relative growth rate between the two maturity degrees
  k DOUBLE, -- Rate of the growth curve fitted to the weighings
  pFeedCost DOUBLE, -- Predicted feed cost, $
  DOF INTEGER, -- Days on feed
  PurchaseCost DOUBLE, -- Purchase cost, $
  VetMedProcCost DOUBLE, -- Veterinary, medicine and processing cost, $
  OtherCost DOUBLE, -- Other costs, $
  FreightSaleCost DOUBLE, -- Sale freight cost, $
  YardageCost DOUBLE, -- Yardage cost, $
  IntAnimal DOUBLE, -- Interest on the animal, $
  IntFeed DOUBLE, -- Interest on the feed, $
  TotalCost DOUBLE, -- Total cost, $
  CarcassDisc DOUBLE, -- Carcass weight discount, $
  YGDisc DOUBLE, -- Yield grade discount, $
  grosssale DOUBLE, -- Gross sale, $
  NetReturn DOUBLE, -- Net return, $
  FeedCostperGain DOUBLE, -- Feed cost per unit of gain, $/kg or $/lb
  TotalCostperGain DOUBLE, -- Cost other than purchase per unit of gain, $/kg or $/lb
  BrkEven INTEGER, -- Break-even day
  SaleBrkEven DOUBLE, -- Break-even sale price, $ per 100 kg of shrunk weight
  PurchaseBrkEven DOUBLE, -- Break-even purchase price, $ per 100 kg of shrunk weight
  pPercentDMI DOUBLE, -- Share of the pen's predicted dry matter intake
  cTotalDMI DOUBLE, -- Dry matter intake allocated from the pen's feed fed, kg or lb
  pPercentFeedCost DOUBLE, -- Share of the pen's predicted feed cost
  cFeedCost DOUBLE -- Feed cost allocated from the pen's feed cost, $
);

-- Indexes for the calculation's stored queries, which look up one pen's animals and diets and
-- one animal's weighings at a time.
CREATE INDEX AnimalByPen ON Animal (PenID);
CREATE INDEX DietByPen ON Diet (PenRecord, iDate);
CREATE INDEX PeriodByAnimal ON Period (AnimalRecord, PerDate);
CREATE INDEX PenByID ON Pen (PenID);

-- The marbling degrees, scored as the carcass equations read them.
INSERT INTO Marbling (Degree, Score, IMF, QualityGrade) VALUES ('Practically Devoid', 2, 0.0, 'Standard');
INSERT INTO Marbling (Degree, Score, IMF, QualityGrade) VALUES ('Traces', 3, 1.8, 'Standard');
INSERT INTO Marbling (Degree, Score, IMF, QualityGrade) VALUES ('Slight', 4, 2.9, 'Select');
INSERT INTO Marbling (Degree, Score, IMF, QualityGrade) VALUES ('Small', 5, 3.9, 'Choice-');
INSERT INTO Marbling (Degree, Score, IMF, QualityGrade) VALUES ('Modest', 6, 5.0, 'Choice');
INSERT INTO Marbling (Degree, Score, IMF, QualityGrade) VALUES ('Moderate', 7, 6.7, 'Choice+');
INSERT INTO Marbling (Degree, Score, IMF, QualityGrade) VALUES ('Slightly Abundant', 8, 8.6, 'Prime-');
INSERT INTO Marbling (Degree, Score, IMF, QualityGrade) VALUES ('Moderately Abundant', 9, 10.4, 'Prime');
INSERT INTO Marbling (Degree, Score, IMF, QualityGrade) VALUES ('Abundant', 10, 12.5, 'Prime+');
