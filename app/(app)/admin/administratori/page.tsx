import { PlatformAdminsPage } from "@/components/admin/platform/PlatformAdminsPage";

export default function Page() {
  return <PlatformAdminsPage />;
}
