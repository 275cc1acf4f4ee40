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

/** A register answer of the signed-in lookups; `source` "anaf", "vies", "hmrc", else the trade register. */
export interface CompanyLookupResult extends CompanyRegisterRecord {
  country?: string | null;
}

export const companyLookupApi = {
  /** Sign-up: without authentication. */
  lookupPublic: (cui: string) =>
    apiClient.post<CompanyRegisterRecord>("/cui/lookup-public", { cui, country: "RO" }, { skipAuth: true, changesData: false }),
  cuiAvailable: (cui: string) => apiClient.post<{ registered: boolean }>("/auth/cui-available", { cui }, { skipAuth: true, changesData: false }),
  /** Signed in (company page). */
  lookup: (cui: string, force = false, country = "RO") =>
    apiClient.post<CompanyLookupResult>("/cui/lookup", { cui, force, country }, { changesData: false }),
  /** Register search by name or tax id (customer dialog). */
  search: (q: string) => apiClient.get<CompanyLookupResult[]>(`/cui/search?q=${encodeURIComponent(q)}`, { expect: "list" }),
};
