/*
 * Builds a container from a scene entry and checks that it gives back the entry's own node and
 * position and writes 0 as aux.
 */
#include "velk/_tesk/scene/SGxObjContainer.h"

#include <gtest/gtest.h>

namespace {

TEST(SGxObjContainerTest, AccessorsReadThePlacement)
{
    Tesk::SGxObjContainer::SceneEntry entry { { 10, 20, 3 }, new Tesk::SGxPosition(nullptr, 12, 22, 3) };
    boost::intrusive_ptr<Tesk::SGxObjContainer> container(new Tesk::SGxObjContainer(entry));
    const Tesk::SGxNodePtr node = container->GetNode();
    EXPECT_EQ(node.get(), entry.node.get());
    // The two references are entry.node and the local node; the container adds none.
    EXPECT_EQ(entry.node->RefCount(), 2);
    // The entry's position is returned, not the 12, 22, 3 given to the node.
    EXPECT_EQ(container->GetPos(), Vector3(10, 20, 3));
    int aux = 7;
    container->GetAux(aux);
    EXPECT_EQ(aux, 0);
}

} // namespace
