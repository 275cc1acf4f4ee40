import { create } from "zustand";
import type { AuthResponse, Company, Id, SessionKey, User } from "./types";

export type { AuthResponse, Company, Id, SessionKey, User } from "./types";

export interface AuthState {
  accessToken: string | null;
  user: User | null;
  companies: Company[];
  selectedCompanyId: Id | null;
  isHydrated: boolean;
  setAuth(answer: AuthResponse): void;
  updateUser(fields: Partial<User>): void;
  setAccessToken(token: string | null): void;
  setSelectedCompany(id: Id | null): void;
  setHydrated(value?: boolean): void;
  clearAuth(): void;
}

/** The in-memory session. Nothing here is persisted by the store itself. */
export const useAuthStore = create<AuthState>()((set) => ({
  accessToken: null,
  user: null,
  companies: [],
  selectedCompanyId: null,
  isHydrated: false,
  setAuth: (answer) =>
    set({
      accessToken: answer.access_token ?? null,
      user: answer.user ?? null,
      companies: answer.companies ?? [],
      selectedCompanyId: answer.selected_company_id ?? null,
      isHydrated: true,
    }),
  updateUser: (fields) =>
    set((state) => (state.user ? { user: { ...state.user, ...fields } } : {})),
  setAccessToken: (token) => set({ accessToken: token ?? null }),
  setSelectedCompany: (id) => set({ selectedCompanyId: id ?? null }),
  setHydrated: (value = true) => set({ isHydrated: value }),
  clearAuth: () =>
    set({ accessToken: null, user: null, companies: [], selectedCompanyId: null, isHydrated: true }),
}));

function sameId(a: Id | null | undefined, b: Id | null | undefined): boolean {
  return a !== null && a !== undefined && b !== null && b !== undefined && String(a) === String(b);
}

export function findCompany(companies: Company[], id: Id | null): Company | null {
  return companies.find((company) => sameId(company.id, id)) ?? null;
}

export function hasPermission(company: Company | null, permission: string): boolean {
  return Boolean(company && Array.isArray(company.permissions) && company.permissions.includes(permission));
}

export const useCurrentUser = (): User | null => useAuthStore((s) => s.user);
export const useIsAuthenticated = (): boolean => useAuthStore((s) => Boolean(s.accessToken));
export const useCompanies = (): Company[] => useAuthStore((s) => s.companies);
export const useCurrentCompany = (): Company | null =>
  useAuthStore((s) => findCompany(s.companies, s.selectedCompanyId));
export const useHasPermission = (permission: string): boolean =>
  useAuthStore((s) => hasPermission(findCompany(s.companies, s.selectedCompanyId), permission));

/** The key offline data is stored under, or null without a user and a selected company. */
export function currentSessionKey(): SessionKey | null {
  const { user, selectedCompanyId } = useAuthStore.getState();
  if (!user || user.id === null || user.id === undefined) return null;
  if (selectedCompanyId === null || selectedCompanyId === undefined) return null;
  return { userId: String(user.id), companyId: String(selectedCompanyId) };
}
