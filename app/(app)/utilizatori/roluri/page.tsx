import { RolesPage } from "@/components/team/RolesPage";

export default function Page() {
  return <RolesPage />;
}
