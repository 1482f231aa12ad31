-- A small feedlot for the database-run tests: two pens with animals (one metric, one English),
-- a third pen without animals. Dates are date serials: 45292 is 1 January 2024.
-- One statement a line.
INSERT INTO Owner (OwnerRecord, OwnerName) VALUES (1, 'Test owner');
INSERT INTO Pen (PenRecord, PenID, PenName, OwnerRecord) VALUES (1, 10, 'North', 1);
INSERT INTO Pen (PenRecord, PenID, PenName, OwnerRecord) VALUES (2, 20, 'South', 1);
INSERT INTO Pen (PenRecord, PenID, PenName, OwnerRecord) VALUES (3, 30, 'Empty', 1);
INSERT INTO Diet (DietRecord, PenRecord, iDate, Days, Animals, RDMI, BCS, Activity, HideCode, Me, Ionophore, Metric, DietCost) VALUES (1, 1, 45292, 30, 4, 90, 5, 1, 1, 2.8, 0, 1, 0.25);
INSERT INTO Diet (DietRecord, PenRecord, iDate, Days, Animals, RDMI, BCS, Activity, HideCode, Me, Ionophore, Metric, DietCost) VALUES (2, 1, 45322, 60, 5, 95, 5, 1, 1, 3.0, 0, 1, 0.28);
INSERT INTO Diet (DietRecord, PenRecord, iDate, Days, Animals, RDMI, BCS, Activity, HideCode, Me, Ionophore, Metric, DietCost) VALUES (3, 1, 45382, 100, 5, 100, 5, 1, 1, 3.1, 0, 1, 0.30);
INSERT INTO Diet (DietRecord, PenRecord, iDate, Days, Animals, RDMI, BCS, Activity, HideCode, Me, Ionophore, Metric, DietCost) VALUES (4, 2, 45292, 120, 3, 100, 5, 1, 1, 1.27, 1, 0, 0.11);
INSERT INTO Animal (AnimalRecord, AnimalID, PenID, OwnerRecord, Sex, Beef, Holstein, Implants, Metric, Age, iDate, iBW, IsiBWShrunk, FinalBW, IsFinalBWShrunk, Purchase, SalePrice, VetMed, Other, FreightSale, Flag1) VALUES (1, 'N-1', 10, 1, 'S', 1, 0, 1, 1, 10, 45292, 300, 0, 550, 1, 2.2, 2.0, 15, 0, 10, 0);
INSERT INTO Animal (AnimalRecord, AnimalID, PenID, OwnerRecord, Sex, Beef, Holstein, Implants, Metric, Age, iDate, iBW, IsiBWShrunk, FinalBW, IsFinalBWShrunk, Purchase, SalePrice, VetMed, Other, FreightSale, Flag1) VALUES (2, 'N-2', 10, 1, 'H', 1, 0, 0, 1, NULL, 45292, 280, 1, 1080, 1, 230, 0, 12, 0.95, 10, 0);
INSERT INTO Animal (AnimalRecord, AnimalID, PenID, OwnerRecord, Sex, Beef, Holstein, Implants, Metric, Age, iDate, iBW, IsiBWShrunk, FinalBW, IsFinalBWShrunk, Purchase, SalePrice, VetMed, Other, FreightSale, Flag1) VALUES (3, 'N-3', 10, 1, 'B', 1, 0, 0, 1, 9, 45292, 320, 0, NULL, 1, 2.1, 2.0, 12, 0, 10, 0);
INSERT INTO Animal (AnimalRecord, AnimalID, PenID, OwnerRecord, Sex, Beef, Holstein, Implants, Metric, Age, iDate, iBW, IsiBWShrunk, FinalBW, IsFinalBWShrunk, Purchase, SalePrice, VetMed, Other, FreightSale, Flag1) VALUES (4, 'N-4', 10, 1, 'S', 1, 0, 1, 1, 11, 45292, 310, 0, 560, 1, 2.2, 2.0, 15, 0, 10, 0);
INSERT INTO Animal (AnimalRecord, AnimalID, PenID, OwnerRecord, Sex, Beef, Holstein, Implants, Metric, Age, iDate, iBW, IsiBWShrunk, FinalBW, IsFinalBWShrunk, Purchase, SalePrice, VetMed, Other, FreightSale, Flag1) VALUES (5, 'S-1', 20, 1, 'S', 1, 0, 0, 0, 12, 45292, 700, 0, 1200, 1, 1.1, 0.95, 20, 0, 8, 0);
INSERT INTO Animal (AnimalRecord, AnimalID, PenID, OwnerRecord, Sex, Beef, Holstein, Implants, Metric, Age, iDate, iBW, IsiBWShrunk, FinalBW, IsFinalBWShrunk, Purchase, SalePrice, VetMed, Other, FreightSale, Flag1) VALUES (6, 'S-2', 20, 1, 'H', 1, 0, 0, 0, 12, 45292, 650, 0, 1100, 1, 1.1, 0.95, 20, 0, 8, 0);
INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, PerBW, IspBWShrunk, oADG, oDMI, Metric) VALUES (1, 1, 45352, 372, 1, NULL, NULL, 1);
INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, PerBW, IspBWShrunk, oADG, oDMI, Metric) VALUES (2, 1, 45412, 444, 1, NULL, NULL, 1);
INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, PerBW, IspBWShrunk, oADG, oDMI, Metric) VALUES (3, 1, 45472, 500, 1, NULL, 9.5, 1);
INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, PerBW, IspBWShrunk, oADG, oDMI, Metric) VALUES (4, 5, 45352, 820, 0, NULL, NULL, 0);
INSERT INTO Feed (FeedRecord, DietRecord, FeedName, DM, Price, AsFed) VALUES (1, 1, 'Corn silage', 80, 0.16, 1000);
