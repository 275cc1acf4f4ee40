import { PushBroadcastPage } from "@/components/admin/platform/PushBroadcastPage";

export default function Page() {
  return <PushBroadcastPage />;
}
