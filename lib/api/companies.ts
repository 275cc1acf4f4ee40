import { apiClient } from "./client";
import { companySettingsCalls } from "./settings";

/** The selected company's identity as the account page edits it. */
export interface CurrentCompany {
  id?: number | string;
  name: string;
  is_vat_payer?: boolean;
  cui?: string | null;
  registration_number?: string | null;
  county?: string | null;
  city?: string | null;
  address?: string | null;
  postal_code?: string | null;
  website?: string | null;
  phone?: string | null;
  email?: string | null;
  legal_representative?: string | null;
  capital_social?: string | null;
  /** The tab the contract signing dialog opens on; the service defaults it to "ades". */
  default_signing_method?: DefaultSigningMethod;
}

export type DefaultSigningMethod = "ades" | "upload" | "asset" | "draw";

export const companiesApi = {
  getCurrent: () => apiClient.get<CurrentCompany>("/companies/current", { expect: { object: ["name"] } }),
  /** The same read under the account page's earlier name. */
  current: () => apiClient.get<CurrentCompany>("/companies/current", { expect: { object: ["name"] } }),
  updateCurrent: (body: Partial<CurrentCompany>) => apiClient.patch<CurrentCompany>("/companies/current", body, { queueOffline: true, showsOnRead: true }),
  ...companySettingsCalls,
};
