import { apiClient } from "./client";

export interface SearchHit {
  label: string;
  type: string;
  sublabel?: string | null;
  href: string;
}

export const searchApi = {
  search: (query: string, options?: { signal?: AbortSignal }) =>
    apiClient.get<SearchHit[]>(`/search?q=${encodeURIComponent(query)}`, options),
};
