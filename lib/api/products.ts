import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { buildQueryString } from "./url";

/** A catalogue entry as the document form suggests it. */
export interface ProductSuggestion {
  id: number;
  name: string;
  description?: string | null;
  unit?: string | null;
  vat_rate?: number | null;
  is_service?: boolean;
  selling_price_no_vat?: number | string | null;
}

export const productsApi = {
  list: (params: { q?: string; is_service?: boolean; limit?: number; offset?: number } = {}) =>
    apiClient.get<ListResponse<ProductSuggestion>>(`/produse${buildQueryString(params)}`),
};
