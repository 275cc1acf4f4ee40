import { PlatformApiPage } from "@/components/admin/platform/services/PlatformApiPage";

export default function Page() {
  return <PlatformApiPage />;
}
