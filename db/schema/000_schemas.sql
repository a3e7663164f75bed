-- Schemas of the server, one per area of the enterprise system.
create schema korva;
create schema korva_mat;
create schema korva_fis;
create schema korva_fin;
create schema korva_ven;
create schema korva_rh;
create schema korva_ger;
create schema korva_man;
