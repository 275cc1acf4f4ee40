import type { RecordShape } from "./answer-shape";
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

const companyShape: RecordShape = {
  object: { name: "text" },
  fields: {
    is_vat_payer: "flag",
    cui: "text",
    registration_number: "text",
    county: "text",
    city: "text",
    address: "text",
    postal_code: "text",
    website: "text",
    phone: "text",
    email: "text",
    legal_representative: "text",
    capital_social: "text",
    default_signing_method: "text",
  },
};

export const companiesApi = {
  getCurrent: () => apiClient.get<CurrentCompany>("/companies/current", { expect: companyShape }),
  /** The same read under the account page's earlier name. */
  current: () => apiClient.get<CurrentCompany>("/companies/current", { expect: companyShape }),
  updateCurrent: (body: Partial<CurrentCompany>) => apiClient.patch<CurrentCompany>("/companies/current", body, { queueOffline: true, showsOnRead: true }),
  ...companySettingsCalls,
};
