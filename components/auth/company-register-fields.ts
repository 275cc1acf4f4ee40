import type { CompanyRegisterRecord } from "@/lib/api/company-lookup";
import { lookupFill, type LookupFill } from "@/lib/sales/company-lookup";

export type RegisterFields = Omit<LookupFill, "country">;

/** The register's answer in our field names; a field the register left empty is absent, so the typed value stays. */
export function registerFields(entry: CompanyRegisterRecord): RegisterFields {
  // The public register answers Romanian companies only: no country to fill.
  const { country: _country, ...fields } = lookupFill({ ...entry, country: null });
  return fields;
}
