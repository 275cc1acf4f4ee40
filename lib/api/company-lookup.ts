import { apiClient } from "./client";

/** The public company register's fields, as the service answers them. */
export interface CompanyRegisterRecord {
  denumire?: string | null;
  cui?: string | null;
  regCom?: string | null;
  adresa?: string | null;
  localitate?: string | null;
  judet?: string | null;
  codPostal?: string | null;
  telefon?: string | null;
  /** "Da" for a VAT payer. */
  platitorTVA?: string | null;
  /** "anaf" when the data come from the tax authority. */
  source?: string | null;
}

export const companyLookupApi = {
  /** Sign-up: without authentication. */
  lookupPublic: (cui: string) =>
    apiClient.post<CompanyRegisterRecord>("/cui/lookup-public", { cui, country: "RO" }, { skipAuth: true }),
  cuiAvailable: (cui: string) => apiClient.post<{ registered: boolean }>("/auth/cui-available", { cui }, { skipAuth: true }),
  /** Signed in (company page). */
  lookup: (cui: string, force = false) =>
    apiClient.post<CompanyRegisterRecord>("/cui/lookup", { cui, force, country: "RO" }),
};
