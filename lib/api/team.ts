import { apiClient } from "./client";

/** A member of the selected company's team. */
export interface TeamMember {
  user_id: number;
  full_name: string;
  email: string;
}

export const teamMembersQueryKey = ["team-members"] as const;

export const teamApi = {
  listMembers: () => apiClient.get<TeamMember[]>("/team/members"),
};
