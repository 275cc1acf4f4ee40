import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import { apiPath } from "./url";

/** A member of the selected company's team. */
export interface TeamMember {
  user_id: number;
  full_name: string;
  email: string;
  role_slug?: string;
  role_name?: string;
  is_email_verified?: boolean;
  is_active?: boolean;
  invited_at?: string;
}

export interface TeamRole {
  id: number;
  slug: string;
  name: string;
  description?: string;
  is_system: boolean;
  /** Only in the answer of one role. */
  permissions?: string[];
}

export interface TeamPermission {
  code: string;
  module: string;
  description?: string;
}

export interface RoleWrite {
  name: string;
  description: string;
  permissions: string[];
}

export interface Invitation {
  email: string;
  full_name: string;
  role_slug: string;
}

export const teamMembersQueryKey = ["team-members"] as const;

export const teamApi = {
  listMembers: () => apiClient.get<TeamMember[]>("/team/members", { expect: "list" }),
  listRoles: () => apiClient.get<TeamRole[]>("/team/roles", { expect: "list" }),
  listPermissions: () => apiClient.get<TeamPermission[]>("/team/permissions", { expect: "list" }),
  getRole: (id: number) => apiClient.get<TeamRole>(apiPath`/team/roles/${id}`, { expect: { object: { id: "number", slug: "text", name: "text", is_system: "flag" } } }),
  invite: (body: Invitation) => apiClient.post<unknown>("/team/invite", body, { queueOffline: true }),
  changeRole: (userId: number, body: { role_slug: string }) => apiClient.patch<unknown>(apiPath`/team/members/${userId}/role`, body, { queueOffline: true }),
  removeMember: (userId: number) => apiClient.delete<unknown>(apiPath`/team/members/${userId}`, { queueOffline: true }),
  createRole: (body: RoleWrite) => apiClient.post<TeamRole>("/team/roles", body, { queueOffline: true }),
  updateRole: (id: number, body: RoleWrite) => apiClient.patch<TeamRole>(apiPath`/team/roles/${id}`, body, { queueOffline: true }),
  deleteRole: (id: number) => apiClient.delete<unknown>(apiPath`/team/roles/${id}`, { queueOffline: true }),
};

export const teamQueryKeys = {
  members: (companyId: unknown) => ["team", "members", companyId],
  roles: (companyId: unknown) => ["team", "roles", companyId],
  rolesList: (companyId: unknown) => ["team-roles", companyId],
  permissions: (companyId: unknown) => ["team-permissions", companyId],
  roleDetail: (roleId: unknown) => ["team-role-detail", roleId],
};

// A member's role is written on a path of its own, and the members' list names them by `user_id`.
declareRecordReads("/team/members", { parts: ["role"], key: "user_id" });
