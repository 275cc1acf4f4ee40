import { TeamMembersPage } from "@/components/team/TeamMembersPage";

export default function Page() {
  return <TeamMembersPage />;
}
