"use client";

import { useQuery } from "@tanstack/react-query";
import { clientsApi } from "@/lib/api/clients";
import { companiesApi } from "@/lib/api/companies";
import { hrApi } from "@/lib/api/hr";
import { invoicesApi } from "@/lib/api/invoices";
import { priceListsApi } from "@/lib/api/price-lists";
import { productsApi } from "@/lib/api/products";
import { COMPANY_SETTINGS_STALE_MS, companySettingsQueryKey } from "@/lib/api/settings";
import { useAuthStore } from "@/lib/auth/store";

const FRESH_MS = 300_000;

export interface AgentOption {
  id: number;
  full_name: string;
}

/** The company's settings, which give a new document its defaults (due days, VAT rates). */
export function useDocumentSettings() {
  return useQuery({ queryKey: companySettingsQueryKey, queryFn: () => companiesApi.getSettings(), staleTime: COMPANY_SETTINGS_STALE_MS });
}

/** Everything the document form reads besides its props. */
export function useDocumentFormData({ clientId, withAgents }: { clientId: number | null; withAgents: boolean }) {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const settings = useDocumentSettings();
  const products = useQuery({
    queryKey: ["produse-picker", companyId],
    queryFn: () => productsApi.list({ limit: 500 }),
    staleTime: FRESH_MS,
  });
  const history = useQuery({ queryKey: ["items-history", companyId], queryFn: () => invoicesApi.itemsHistory(), staleTime: FRESH_MS });
  const client = useQuery({
    queryKey: ["client-pricelist", clientId],
    queryFn: () => clientsApi.get(clientId!),
    enabled: clientId !== null,
    staleTime: FRESH_MS,
  });
  const priceListId = client.data?.price_list_id ?? null;
  const priceList = useQuery({
    queryKey: ["price-list-items", priceListId],
    queryFn: () => priceListsApi.items(priceListId!),
    enabled: priceListId !== null && priceListId !== undefined,
    staleTime: FRESH_MS,
  });
  const agents = useQuery({
    queryKey: ["employees-agent-picker"],
    // The sales agents are the company's employees (the HR list).
    queryFn: (): Promise<AgentOption[]> => hrApi.employees.list(),
    enabled: withAgents,
    staleTime: FRESH_MS,
    retry: false,
  });
  return {
    settings,
    /** What the form reads on opening; a failure of any says so beside the form. */
    reads: withAgents ? [settings, products, history, agents] : [settings, products, history],
    invoicing: settings.data?.invoicing ?? null,
    products: products.data?.items ?? [],
    history: history.data ?? [],
    priceListItems: priceListId === null ? [] : (priceList.data ?? []),
    agents: Array.isArray(agents.data) ? agents.data : [],
  };
}
