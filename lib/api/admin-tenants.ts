import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { buildQueryString, pathSegment } from "./url";

/** A client company of the platform, as the operators see it. */
export interface Tenant extends TenantFields {
  id: number;
  /** This company issues the platform's own invoices to tenants. */
  is_platform: boolean;
  is_active: boolean;
  users_count: number;
  sms_enabled: boolean;
  sms_sent_count: number;
  sms_unbilled_cents: number;
  sms_currency: string;
  /** −1: the platform default. */
  stripe_fee_percent: number;
}

export interface TenantUser {
  user_id: number;
  email: string;
  full_name: string;
  role_slug: string;
  is_active: boolean;
  is_email_verified: boolean;
  is_phone_verified: boolean;
  accepts_marketing_email: boolean;
  accepts_marketing_sms: boolean;
  invited_at: string | null;
}

export interface TenantRole {
  slug: string;
  name: string;
}

export interface TenantFields {
  name: string;
  cui: string;
  vat_number: string;
  registration_number: string;
  country: string;
  address: string;
  city: string;
  county: string;
  postal_code: string;
  is_vat_payer: boolean;
}

export interface TenantListFilters {
  q?: string;
  active_only?: boolean;
  limit?: number;
  offset?: number;
}

export interface NewTenantUser {
  email: string;
  full_name: string;
  role_slug: string;
  password: string;
  send_invitation: boolean;
}

export type TenantUserChange = { new_password: string } | { send_reset_email: true } | { is_active: boolean } | { role_slug: string };

const tenant = (id: number) => `/admin/tenants/${pathSegment(String(id))}`;

export const adminTenantsApi = {
  list: (filters: TenantListFilters) =>
    apiClient.get<ListResponse<Tenant>>(`/admin/tenants${buildQueryString({ ...filters, active_only: filters.active_only || undefined })}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number) => apiClient.get<{ tenant: Tenant; users: TenantUser[] }>(tenant(id), { expect: { object: { tenant: "object", users: "list" } } }),
  create: (fields: TenantFields) => apiClient.post<unknown>("/admin/tenants", fields, { queueOffline: true }),
  update: (id: number, fields: TenantFields & { stripe_fee_percent: number }) => apiClient.patch<unknown>(tenant(id), fields, { queueOffline: true }),
  activate: (id: number) => apiClient.post<unknown>(`${tenant(id)}/activate`, {}, { queueOffline: true }),
  deactivate: (id: number) => apiClient.post<unknown>(`${tenant(id)}/deactivate`, {}, { queueOffline: true }),
  hardDelete: (id: number) => apiClient.delete<unknown>(`${tenant(id)}?hard=true`, { queueOffline: true }),
  togglePlatform: (id: number, isPlatform: boolean) =>
    apiClient.post<{ is_platform: boolean }>(`${tenant(id)}/platform-toggle`, { is_platform: isPlatform }, { queueOffline: true }),
  toggleSms: (id: number, enabled: boolean) => apiClient.post<unknown>(`${tenant(id)}/sms-toggle`, { enabled }, { queueOffline: true }),
  listRoles: (id: number) => apiClient.get<TenantRole[]>(`${tenant(id)}/roles`, { expect: "list" }),
  addUser: (id: number, user: NewTenantUser) => apiClient.post<unknown>(`${tenant(id)}/users`, user, { carriesSecret: true }),
  updateUser: (id: number, userId: number, change: TenantUserChange) =>
    apiClient.patch<unknown>(`${tenant(id)}/users/${pathSegment(String(userId))}`, change, { carriesSecret: true }),
  removeUser: (id: number, userId: number) => apiClient.delete<unknown>(`${tenant(id)}/users/${pathSegment(String(userId))}`, { queueOffline: true }),
};
